#!/usr/bin/env python3
"""Writes the dialog templates and the about strings of one plug-in as raw
resource bytes, plus a resource script that embeds them.

The templates are laid out here byte for byte instead of through windres's
DIALOGEX statement: windres stores predefined classes as strings and
upper-cases custom class names, while the plug-ins' templates name the
predefined classes by ordinal and the trackbar and progress classes in
lower case.

Usage: gen_dialog_templates.py PLUGIN OUTDIR   (PLUGIN: tovric or pellimar)
Writes OUTDIR/<plugin>_dialog.bin, OUTDIR/about_dialog.bin,
OUTDIR/<plugin>_strings.bin and OUTDIR/<plugin>_dialogs.rc.
"""

import hashlib
import os
import struct
import sys

# Window, dialog and control styles.
WS_POPUP = 0x80000000
WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_DISABLED = 0x08000000
WS_CAPTION = 0x00C00000
WS_BORDER = 0x00800000
WS_VSCROLL = 0x00200000
WS_THICKFRAME = 0x00040000
WS_GROUP = 0x00020000
WS_TABSTOP = 0x00010000
DS_MODALFRAME = 0x80
DS_SETFONT = 0x40
WS_EX_TRANSPARENT = 0x20
BS_PUSHBUTTON = 0x0
BS_DEFPUSHBUTTON = 0x1
BS_GROUPBOX = 0x7
BS_NOTIFY = 0x4000
SS_LEFT = 0x0
SS_CENTER = 0x1
ES_RIGHT = 0x2
ES_AUTOHSCROLL = 0x80
ES_READONLY = 0x800
CBS_DROPDOWN = 0x2
TBS_HORZ = 0x0
TBS_BOTH = 0x8
TBS_NOTICKS = 0x10

# Predefined classes by ordinal; the common controls by name.
BUTTON, EDIT, STATIC, COMBOBOX = 0x80, 0x81, 0x82, 0x85
TRACKBAR = "msctls_trackbar32"
PROGRESS = "msctls_progress32"

# Style groups of the settings dialogs.
DEFAULT_BUTTON = (BUTTON, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_DEFPUSHBUTTON)
PUSH_BUTTON = (BUTTON, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_PUSHBUTTON)
LABEL = (STATIC, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT)
VALUE_FIELD = (EDIT, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL | ES_RIGHT)
HIDDEN_FRAME = (STATIC, WS_CHILD | WS_GROUP | SS_CENTER)
GROUP_BOX = (BUTTON, WS_CHILD | WS_VISIBLE | BS_GROUPBOX)
HIDDEN_BOX = (STATIC, WS_CHILD | WS_BORDER | WS_GROUP | SS_LEFT)
COMBO = (COMBOBOX, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN)
SLIDER = (TRACKBAR, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS)
PROGRESS_BAR = (PROGRESS, WS_CHILD | WS_VISIBLE | WS_BORDER)

T = WS_EX_TRANSPARENT
SETTINGS_STYLE = WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT

# Each control: (id, (class, style), x, y, cx, cy, text, extended style).
TOVRIC_CONTROLS = [
    (1, DEFAULT_BUTTON, 8, 385, 44, 18, "&OK", 0),
    (2, PUSH_BUTTON, 108, 385, 44, 18, "&Cancel", 0),
    (3, PUSH_BUTTON, 58, 385, 44, 18, "See Before", 0),
    (-1, LABEL, 17, 45, 66, 12, "Luminosity ", 0),
    (-1, LABEL, 17, 71, 66, 12, "Saturation ", 0),
    (-1, LABEL, 17, 179, 66, 12, "Contrast ", 0),
    (-1, LABEL, 17, 206, 66, 12, "Highlights ", 0),
    (-1, LABEL, 17, 233, 66, 12, "Shadows ", 0),
    (-1, LABEL, 17, 260, 66, 12, "Midtones ", 0),
    (-1, LABEL, 17, 99, 66, 12, "Strength ", 0),
    (-1, LABEL, 17, 151, 66, 12, "Adaptation ", 0),
    (-1, LABEL, 17, 126, 66, 12, "Radius ", 0),
    (8, VALUE_FIELD, 113, 45, 31, 13, "", 0),
    (9, VALUE_FIELD, 113, 71, 31, 13, "", 0),
    (11, VALUE_FIELD, 113, 178, 31, 13, "", 0),
    (12, VALUE_FIELD, 113, 205, 31, 13, "", 0),
    (13, VALUE_FIELD, 113, 232, 31, 13, "", 0),
    (14, VALUE_FIELD, 113, 259, 31, 13, "", 0),
    (10, VALUE_FIELD, 113, 98, 31, 13, "", 0),
    (15, VALUE_FIELD, 113, 151, 31, 13, "", 0),
    (16, VALUE_FIELD, 113, 124, 31, 13, "", 0),
    (52, HIDDEN_FRAME, 167, 28, 355, 319, "", 0),
    (-1, LABEL, 158, 3, 50, 8, "Preview", T),
    (-1, GROUP_BOX, 8, 3, 144, 288, "Settings", 0),
    (100, COMBO, 463, 3, 68, 92, "", 0),
    (-1, LABEL, 410, 3, 50, 8, "Preview Size:", T),
    (99, HIDDEN_BOX, 9, 299, 142, 78, "", T),
    (28, SLIDER, 11, 57, 139, 11, "", T),
    (29, SLIDER, 11, 85, 139, 11, "", T),
    (30, SLIDER, 11, 112, 139, 11, "", T),
    (31, SLIDER, 11, 165, 139, 11, "", T),
    (32, SLIDER, 11, 192, 139, 11, "", T),
    (33, SLIDER, 11, 218, 139, 11, "", T),
    (34, SLIDER, 11, 246, 139, 11, "", T),
    (35, SLIDER, 11, 273, 139, 11, "", T),
    (36, SLIDER, 11, 139, 139, 11, "", T),
    (201, PROGRESS_BAR, 211, 3, 181, 12, "", 0),
    (-1, LABEL, 17, 20, 66, 12, "Gamma", 0),
    (17, VALUE_FIELD, 113, 20, 31, 13, "", 0),
    (37, SLIDER, 11, 32, 139, 11, "", T),
]

PELLIMAR_CONTROLS = [
    (1, DEFAULT_BUTTON, 9, 327, 44, 18, "&OK", 0),
    (2, PUSH_BUTTON, 107, 327, 44, 18, "&Cancel", 0),
    (3, PUSH_BUTTON, 58, 327, 44, 18, "See Before", 0),
    (-1, LABEL, 17, 50, 66, 12, "Luminosity ", 0),
    (-1, LABEL, 17, 79, 66, 12, "Saturation ", 0),
    (-1, LABEL, 17, 110, 66, 12, "Contrast ", 0),
    (-1, LABEL, 17, 140, 66, 12, "Highlights ", 0),
    (-1, LABEL, 17, 171, 66, 12, "Shadows ", 0),
    (-1, LABEL, 17, 200, 66, 12, "Midtones ", 0),
    (8, VALUE_FIELD, 114, 50, 31, 13, "", 0),
    (9, VALUE_FIELD, 114, 79, 31, 13, "", 0),
    (11, VALUE_FIELD, 114, 109, 31, 13, "", 0),
    (12, VALUE_FIELD, 114, 140, 31, 13, "", 0),
    (13, VALUE_FIELD, 114, 169, 31, 13, "", 0),
    (14, VALUE_FIELD, 114, 200, 31, 13, "", 0),
    (52, HIDDEN_FRAME, 167, 28, 355, 319, "", 0),
    (-1, LABEL, 158, 3, 78, 8, "Preview", T),
    (-1, GROUP_BOX, 9, 3, 144, 229, "Settings", 0),
    (-1, LABEL, 410, 3, 50, 8, "Preview Size:", T),
    (99, HIDDEN_BOX, 9, 241, 142, 78, "", T),
    (100, COMBO, 463, 3, 68, 92, "", 0),
    (28, SLIDER, 11, 63, 139, 11, "", T),
    (29, SLIDER, 11, 92, 139, 11, "", T),
    (30, SLIDER, 11, 122, 139, 11, "", T),
    (31, SLIDER, 11, 153, 139, 11, "", T),
    (32, SLIDER, 11, 183, 139, 11, "", T),
    (33, SLIDER, 11, 213, 139, 11, "", T),
    (-1, LABEL, 17, 22, 66, 12, "Gamma", 0),
    (10, VALUE_FIELD, 114, 22, 31, 13, "", 0),
    (34, SLIDER, 11, 35, 139, 11, "", T),
]

SETTINGS_DIALOGS = {
    "tovric": dict(name="TOVRICDIALOG", caption=" Tovric Operator v1.0",
                   size=(538, 412), controls=TOVRIC_CONTROLS),
    "pellimar": dict(name="PELLIMARDIALOG", caption=" Pellimar Operator v1.0",
                     size=(538, 358), controls=PELLIMAR_CONTROLS),
}

# The about box: (id, class, style, x, y, cx, cy, text).
ABOUT_DIALOG_ID = 16000
ABOUT_STYLE = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
ABOUT_CONTROLS = [
    (1, BUTTON, WS_CHILD | WS_DISABLED | WS_TABSTOP | BS_DEFPUSHBUTTON, 171, 7, 11, 14, "OK"),
    (2, BUTTON, WS_CHILD | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 172, 24, 10, 14, "Cancel"),
    (3, STATIC, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 16, 7, 148, 83, "Static"),
]

MAKER = "Lumavel"
ABOUT_STRING_ID = 16000
SPARE_ABOUT_STRING_ID = 16002


def about_text(plugin):
    name = plugin.capitalize()
    return "\n".join([
        name + "...",
        "",
        "Version Release 1.0.0 ",
        "Copyright (c) 2026 " + MAKER + ".",
        "All rights reserved.",
        "",
        name + " Tone Mapping Operator with support for 8/16/32bit.",
    ])


def spare_about_text(plugin):
    # Kept beside the about text in the same string block; nothing loads it.
    return about_text(plugin).split("\n\n")[0] + "\n\n" + MAKER + " Operators"


def wstr(text):
    return text.encode("utf-16-le") + b"\0\0"


def class_field(cls):
    if isinstance(cls, int):
        return struct.pack("<HH", 0xFFFF, cls)
    return wstr(cls)


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def settings_template(dialog):
    """An extended template: header, font, then each control on a DWORD."""
    cx, cy = dialog["size"]
    controls = dialog["controls"]
    out = struct.pack("<HHIIIHhhhh", 1, 0xFFFF, 0, 0, SETTINGS_STYLE, len(controls),
                      0, 0, cx, cy)
    out += b"\0\0"          # no menu
    out += b"\0\0"          # the default dialog class
    out += wstr(dialog["caption"])
    out += struct.pack("<HHBB", 8, 0, 0, 0) + wstr("Tahoma")
    for (cid, (cls, style), x, y, w, h, text, ex) in controls:
        out = pad4(out)
        out += struct.pack("<IIIhhhhi", 0, ex, style, x, y, w, h, cid)
        out += class_field(cls) + wstr(text) + b"\0\0"   # no creation data
    return out


def about_template():
    """A classic template: header, font, then each control on a DWORD."""
    out = struct.pack("<IIHhhhh", ABOUT_STYLE, 0, len(ABOUT_CONTROLS), 0, 0, 189, 120)
    out += b"\0\0" + b"\0\0" + wstr("")          # no menu, default class, no caption
    out += struct.pack("<H", 8) + wstr("MS Sans Serif")
    for (cid, cls, style, x, y, w, h, text) in ABOUT_CONTROLS:
        out = pad4(out)
        out += struct.pack("<IIhhhhH", style, 0, x, y, w, h, cid & 0xFFFF)
        out += class_field(cls) + wstr(text) + b"\0\0"
    return out


def string_block(strings):
    """The block of sixteen strings that holds the given ids (one block)."""
    block = {sid >> 4 for sid in strings}
    assert len(block) == 1, "the about strings share one block"
    base = block.pop() << 4
    out = b""
    for sid in range(base, base + 16):
        text = strings.get(sid, "").encode("utf-16-le")
        out += struct.pack("<H", len(text) // 2) + text
    return (base >> 4) + 1, out


def rc_path(path):
    return path.replace("\\", "/")


def write_if_changed(path, data):
    # Unchanged files keep their time stamps, so a new configure run does
    # not rebuild the plug-ins' resources.
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 3 or argv[1] not in SETTINGS_DIALOGS:
        sys.stderr.write(__doc__)
        return 2
    plugin, outdir = argv[1], argv[2]
    dialog = SETTINGS_DIALOGS[plugin]
    os.makedirs(outdir, exist_ok=True)
    block_id, strings = string_block({ABOUT_STRING_ID: about_text(plugin),
                                      SPARE_ABOUT_STRING_ID: spare_about_text(plugin)})
    files = {
        plugin + "_dialog.bin": settings_template(dialog),
        "about_dialog.bin": about_template(),
        plugin + "_strings.bin": strings,
    }
    digest = hashlib.sha1()
    for name, data in files.items():
        write_if_changed(os.path.join(outdir, name), data)
        digest.update(data)
    absdir = os.path.abspath(outdir)
    rc = [
        "// Generated by gen_dialog_templates.py; do not edit.",
        # The resource compiler does not track the embedded files: the
        # digest changes the resource script whenever one of them changes.
        "// content " + digest.hexdigest(),
        "LANGUAGE 9, 1",
        '%s 5 "%s"' % (dialog["name"], rc_path(os.path.join(absdir, plugin + "_dialog.bin"))),
        '%d 5 "%s"' % (ABOUT_DIALOG_ID, rc_path(os.path.join(absdir, "about_dialog.bin"))),
        '%d 6 "%s"' % (block_id, rc_path(os.path.join(absdir, plugin + "_strings.bin"))),
        "",
    ]
    write_if_changed(os.path.join(outdir, plugin + "_dialogs.rc"), "\n".join(rc).encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
