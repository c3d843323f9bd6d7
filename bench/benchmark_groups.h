// The groups of benchmarks of one run, registered in this order so that
// the summary table lists them so.
#pragma once

// Tovric's ToneMap8/16/32 and ProcessImage at each depth.
void RegisterTovricBenchmarks();
// Pellimar's curves and its image pass at each depth.
void RegisterPellimarBenchmarks();
// The dialog's preview refresh (load, process, histogram) of the camera
// frame at the divisor that fits it into the preview frame.
void RegisterPreviewBenchmarks();
// OpenCV's Reinhard and Drago tone maps on one thread, and the streaming
// baseline, on the same float photographs.
void RegisterPeerBenchmarks();
