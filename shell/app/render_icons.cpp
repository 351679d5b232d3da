// Build step: rasterises the logo into the square PNG icons of the window and the desktop entry.
//
//   render_icons <logo.svg> <output folder> <size>...    writes <output folder>/<size>.png
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icons <logo.svg> <output folder> <size>...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(argv[1], size, size, &error);
    const std::string out = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
    if (!pixbuf || !gdk_pixbuf_save(pixbuf, out.c_str(), "png", &error, nullptr)) {
      std::fprintf(stderr, "render_icons: %s: %s\n", out.c_str(), error ? error->message : "failed");
      return 1;
    }
    g_object_unref(pixbuf);
  }
  return 0;
}
