// Renders an HTML file to a PNG file, for looking at how the engine shows a page:
//   qv_render_page page.html out.png [width [height]]   (height 0: the whole page)
#include <cstdio>
#include <cstdlib>

#include "platform/engine/paint/PagePainter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s page.html out.png [width [height]]\n", argv[0]);
    return 2;
  }
  int width = argc > 3 ? std::atoi(argv[3]) : 800;
  int height = argc > 4 ? std::atoi(argv[4]) : 0;
  if (!engine::RenderHtmlFileToPng(argv[1], width, height, argv[2])) {
    std::fprintf(stderr, "cannot render %s to %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
