// Reference copy for the equivalence tests: The luminance blur as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_luminance_blur.h"

#include <cstring>
#include <utility>

#include "reference_plane_neighbours.h"
#include "reference_working_memory.h"

namespace reference {

int32 gBlurRadius = 0;
int32 gBlurRecursed = 0;

namespace {

// A grid side is a quarter of the plane's side; a plane side below 4 still
// gets one cell, which then covers the whole side.
int32 GridSide(int32 side) { return side / 4 > 0 ? side / 4 : 1; }

uint64_t Cells(int32 width, int32 height) {
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

// Each grid cell takes the top-left value of its 4x4 block; the leftover
// columns and rows beyond the last full block are never read.
void Decimate(const float* plane, int32 width, float* grid, int32 gridWidth, int32 gridHeight) {
  for (int32 l = 0; l < gridHeight; ++l) {
    const float* src = plane + static_cast<size_t>(l) * 4 * static_cast<size_t>(width);
    float* dst = grid + static_cast<size_t>(l) * static_cast<size_t>(gridWidth);
    for (int32 m = 0; m < gridWidth; ++m) dst[m] = src[static_cast<size_t>(m) * 4];
  }
}

// One smoothing pass: the cell keeps weight 1/2, each neighbour gets 1/8.
// Summed in single precision in the order centre, left, right, above,
// below, each neighbour scaled as it is added.
void SmoothGrid(const float* src, float* dst, int32 width, int32 height) {
  ForEachCellWithNeighbours(src, dst, width, height,
                            [](float centre, float left, float right, float above, float below) {
                              float s = centre + left * 0.25f;
                              s = s + right * 0.25f;
                              s = s + above * 0.25f;
                              s = s + below * 0.25f;
                              return s * 0.5f;
                            });
}

// One averaging pass: the mean of the four neighbours, without the cell
// itself, added in the order left, right, above, below.
void AverageNeighbours(const float* src, float* dst, int32 width, int32 height) {
  ForEachCellWithNeighbours(src, dst, width, height,
                            [](float, float left, float right, float above, float below) {
                              float s = left * 0.25f + right * 0.25f;
                              s = s + above * 0.25f;
                              return s + below * 0.25f;
                            });
}

// Each grid cell fills its 4x4 block; the last grid row and column also
// fill the leftover rows and columns.
void Replicate(const float* grid, int32 gridWidth, int32 gridHeight, float* plane, int32 width,
               int32 height) {
  for (int32 r = 0; r < height; ++r) {
    const int32 l = r / 4 < gridHeight - 1 ? r / 4 : gridHeight - 1;
    const float* src = grid + static_cast<size_t>(l) * static_cast<size_t>(gridWidth);
    float* dst = plane + static_cast<size_t>(r) * static_cast<size_t>(width);
    for (int32 c = 0; c < width; ++c) dst[c] = src[c / 4 < gridWidth - 1 ? c / 4 : gridWidth - 1];
  }
}

int64_t SmoothingPasses() { return 2 * static_cast<int64_t>(gBlurRadius); }
int64_t AveragingPasses() { return gBlurRadius / 2; }

// One level on a width x height plane. full is a free array of the plane's
// size, grid[0..1] two free arrays of the grid's size, inner[0..1] two of
// the coarser grid's size (used only while the recursion flag is 0).
// Every pass writes into the other array of its pair; swapping the pair
// gives the same bits as copying the result back.
void BlurLevel(int32 width, int32 height, int32 spare, float* plane, float* full, float* grid0,
               float* grid1, float* inner0, float* inner1) {
  const int32 gridWidth = GridSide(width);
  const int32 gridHeight = GridSide(height);
  float* grid = grid0;
  float* pass = grid1;
  Decimate(plane, width, grid, gridWidth, gridHeight);
  for (int64_t p = 0; p < SmoothingPasses(); ++p) {
    SmoothGrid(grid, pass, gridWidth, gridHeight);
    std::swap(grid, pass);
  }
  if (gBlurRecursed == 0) {
    gBlurRecursed = 1;
    // The coarser level treats the grid as its plane; the grid's idle twin
    // serves as that level's full-size array.
    BlurLevel(gridWidth, gridHeight, spare, grid, pass, inner0, inner1, nullptr, nullptr);
  }
  Replicate(grid, gridWidth, gridHeight, plane, width, height);
  float* current = plane;
  float* next = full;
  for (int64_t p = 0; p < AveragingPasses(); ++p) {
    AverageNeighbours(current, next, width, height);
    std::swap(current, next);
  }
  if (current != plane) {
    std::memcpy(plane, current, static_cast<size_t>(Cells(width, height)) * sizeof(float));
  }
}

}  // namespace

BlurScratchSize BlurScratchSizeFor(int32 width, int32 height) {
  if (width <= 0 || height <= 0) return BlurScratchSize{0, 0, 0};
  const int32 gridWidth = GridSide(width);
  const int32 gridHeight = GridSide(height);
  return BlurScratchSize{Cells(width, height), Cells(gridWidth, gridHeight),
                         Cells(GridSide(gridWidth), GridSide(gridHeight))};
}

void BlurLuminanceWith(int32 width, int32 height, int32 spare, float* plane,
                       const BlurScratch& scratch) {
  if (width <= 0 || height <= 0) return;
  BlurLevel(width, height, spare, plane, scratch.plane, scratch.grid[0], scratch.grid[1],
            scratch.innerGrid[0], scratch.innerGrid[1]);
}

void BlurLuminance(int32 width, int32 height, int32 spare, float* plane) {
  if (width <= 0 || height <= 0) return;
  const BlurScratchSize size = BlurScratchSizeFor(width, height);
  WorkingArray<float> full = AllocateWorkingArray<float>(size.plane);
  WorkingArray<float> grid0 = AllocateWorkingArray<float>(size.grid);
  WorkingArray<float> grid1 = AllocateWorkingArray<float>(size.grid);
  WorkingArray<float> inner0 = AllocateWorkingArray<float>(size.innerGrid);
  WorkingArray<float> inner1 = AllocateWorkingArray<float>(size.innerGrid);
  if (!full || !grid0 || !grid1 || !inner0 || !inner1) return;
  const BlurScratch scratch{full.get(), {grid0.get(), grid1.get()}, {inner0.get(), inner1.get()}};
  BlurLuminanceWith(width, height, spare, plane, scratch);
}

}  // namespace reference
