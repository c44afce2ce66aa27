# The clip that keeps a phone's screen on where the page has no Wake Lock
# (an insecure address) or the browser refuses it: web_awake.webm (VP8 and
# Opus) and web_awake.mp4 (H.264 and AAC), so that every engine plays one,
# made by Debian's ffmpeg and built into the page (web_shell.cmake). Browsers
# keep the screen on for a video that plays, each by its own rule: Chromium
# for one that may sound or that covers a fifth of the view, WebKit for one
# with a sound track, not muted and not looping, Gecko for one with a sound
# track. So it is 4 s of black at 16 x 16 with a silent sound track, which
# the page plays unmuted and winds back itself, some 2 KB each; under 5 s,
# Chromium counts its sound as a passing one, which takes no media controls.
# Every flag that could put the time, a version or a random number into the
# bytes is off, and one thread encodes, so each build makes the same bytes;
# the H.264 stream goes without its SEI units, x264's version and settings
# in words.
find_program(VORNAK_FFMPEG ffmpeg REQUIRED)
set(web_awake_webm ${CMAKE_BINARY_DIR}/web_awake.webm)
set(web_awake_mp4 ${CMAKE_BINARY_DIR}/web_awake.mp4)
set(awake_picture -f lavfi -i color=c=black:s=16x16:r=1:d=4)
set(awake_exact -t 4 -map 0:v -map 1:a -threads 1 -map_metadata -1
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact)
add_custom_command(OUTPUT ${web_awake_webm}
  COMMAND ${VORNAK_FFMPEG} -nostdin -hide_banner -loglevel error -y ${awake_picture}
    -f lavfi -i anullsrc=r=48000:cl=mono ${awake_exact}
    -c:v libvpx -b:v 0 -crf 63 -deadline good -c:a libopus -b:a 6k -frame_duration 120 ${web_awake_webm}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_awake_clip.cmake
  COMMENT "Making the web page's clip that keeps the screen on (WebM)"
  VERBATIM)
add_custom_command(OUTPUT ${web_awake_mp4}
  COMMAND ${VORNAK_FFMPEG} -nostdin -hide_banner -loglevel error -y ${awake_picture}
    -f lavfi -i anullsrc=r=16000:cl=mono ${awake_exact}
    -c:v libx264 -profile:v baseline -pix_fmt yuv420p -preset veryslow -crf 51
    -bsf:v filter_units=remove_types=6 -c:a aac -b:a 8k
    -movflags +faststart ${web_awake_mp4}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_awake_clip.cmake
  COMMENT "Making the web page's clip that keeps the screen on (MP4)"
  VERBATIM)
