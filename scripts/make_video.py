#!/usr/bin/env python3
"""Makes the plaza screen's clip, assets/media/video/PlazaScreen.mp4 (which the game's embedded
services serve): four seconds that loop (every motion has a period that divides them), 320x180
at 20 frames a second, a drifting colour field with two sliding blocks and the game's name.
Drawn and encoded by the ffmpeg command-line tool (apt-get install ffmpeg) as MPEG-4 part 2,
which Debian's FFmpeg libraries decode; bit-exact flags keep the bytes the same on a rerun.
Run it after changing the clip: scripts/make_video.py
"""

import os
import subprocess

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "media", "video", "PlazaScreen.mp4")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SECONDS = 4
SIZE = "320x180"
FPS = 20

# Input 0: the background, a colour field drifting on the frame's time.
FIELD = ("[0]geq=r='20+30*(0.5+0.5*sin(2*PI*(X/80+T/4)))'"
         ":g='30+40*(0.5+0.5*sin(2*PI*(Y/60-T/2)))'"
         ":b='80+60*(0.5+0.5*sin(2*PI*(X/160+Y/90+T/4)))'[field]")
# Inputs 1 and 2: a red and a yellow block sliding across.
BLOCKS = ("[field][1]overlay=x='140+120*sin(2*PI*t/4)':y=20[red];"
          "[red][2]overlay=x='140-120*sin(2*PI*t/2)':y=120")
NAME = (f"drawtext=fontfile={FONT}:text=REDLINE:fontsize=44:fontcolor=white:borderw=3"
        ":bordercolor=0x8a1010:x=(w-text_w)/2:y=(h-text_h)/2")


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    source = f"r={FPS}:d={SECONDS}"
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", f"color=c=0x0d1a2b:s={SIZE}:{source}",
                    "-f", "lavfi", "-i", f"color=c=0xe8402a:s=40x40:{source}",
                    "-f", "lavfi", "-i", f"color=c=0xf0c020:s=40x40:{source}",
                    "-filter_complex", f"{FIELD};{BLOCKS},{NAME}",
                    "-c:v", "mpeg4", "-q:v", "5", "-g", str(FPS), "-pix_fmt", "yuv420p",
                    "-flags", "+bitexact", "-fflags", "+bitexact", "-map_metadata", "-1",
                    "-movflags", "+faststart", "-an", OUT], check=True)
    print(f"wrote {OUT} ({os.path.getsize(OUT)} bytes)")


if __name__ == "__main__":
    main()
