"""Writes the registry settings of the test prefix as a .reg file (UTF-16).

    prefix_settings.py FILE [DPI [null]]

DPI (default 96) becomes the prefix's LogPixels; "null" chooses Wine's null
display driver (no X server, no desktop), for prefixes that only tests use.
"""
import sys

FONT_LINK = "wqy-zenhei.ttc,WenQuanYi Zen Hei"


def multi_sz(*values):
    data = "".join(v + "\0" for v in values) + "\0"
    raw = data.encode("utf-16-le")
    return "hex(7):" + ",".join(f"{b:02x}" for b in raw)


def main(path, dpi=96, driver=""):
    link = multi_sz(FONT_LINK)
    lines = ["Windows Registry Editor Version 5.00", ""]
    if driver == "null":
        lines += [r"[HKEY_CURRENT_USER\Software\Wine\Drivers]", '"Graphics"="null"', ""]
    else:
        lines += [
            r"[HKEY_CURRENT_USER\Software\Wine\Explorer]",
            '"Desktop"="Default"',
            "",
            r"[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]",
            '"Default"="1280x1024"',
            "",
        ]
    if int(dpi) != 96:
        lines += [r"[HKEY_CURRENT_USER\Control Panel\Desktop]", f'"LogPixels"=dword:{int(dpi):08x}', ""]
    lines += [
        r"[HKEY_CURRENT_USER\Software\Wine\WineDbg]",
        '"ShowCrashDialog"=dword:00000000',
        "",
        r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]",
        '"\u5b8b\u4f53"="WenQuanYi Zen Hei"',
        '"SimSun"="WenQuanYi Zen Hei"',
        "",
        r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]",
        f'"Tahoma"={link}',
        f'"Microsoft Sans Serif"={link}',
        f'"MS Shell Dlg"={link}',
        f'"MS Shell Dlg 2"={link}',
        "",
    ]
    with open(path, "w", encoding="utf-16", newline="\r\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:4])
