// yb-assetgen: makes the package assets from the manifest, or renders a
// contact sheet of a made res tree for review.

#include "AssetGenerator.h"
#include "ContactSheet.h"
#include "Manifest.h"
#include "Typeface.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <SDL_image.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace {

// Every caption and glyph is cut from this font, found through fontconfig.
constexpr const char* kFontPattern = "DejaVu Sans:bold";

int usage()
{
    std::fprintf(stderr, "usage: yb-assetgen --manifest FILE --source DIR --out DIR\n"
                         "       yb-assetgen --manifest FILE --res DIR --contact-sheet OUT.png\n");
    return 2;
}

int run(const std::map<std::string, std::string>& options)
{
    auto option = [&](const char* name) {
        auto it = options.find(name);
        return it == options.end() ? std::string() : it->second;
    };
    if (option("--manifest").empty())
        return usage();
    std::optional<yb::assetgen::Manifest> manifest = yb::assetgen::Manifest::load(option("--manifest"));
    if (!manifest)
        return 1;
    std::unique_ptr<yb::assetgen::Typeface> typeface = yb::assetgen::Typeface::open(kFontPattern);
    if (!typeface)
        return 1;
    if (!option("--contact-sheet").empty()) {
        if (option("--res").empty())
            return usage();
        yb::assetgen::ContactSheet sheet(*manifest, *typeface, option("--res"));
        return sheet.render(option("--contact-sheet")) ? 0 : 1;
    }
    if (option("--source").empty() || option("--out").empty())
        return usage();
    yb::assetgen::AssetGenerator generator(*manifest, *typeface, option("--source"), option("--out"));
    return generator.run() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0)
            return usage();
        options[argv[i]] = argv[i + 1];
    }
    if (argc % 2 == 0)
        return usage();
    int status = run(options);
    // Release the libraries' caches so leak checkers see only real leaks.
    IMG_Quit();
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
