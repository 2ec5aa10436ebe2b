// Checks what a headless run left behind: lines in its log and pixel
// colours in its screenshots. Prints every failed check; exits 1 if any.
//
//   scenario_check [--log FILE] [--expect TEXT]... [--absent TEXT]...
//                  [--pixel PNG X Y RRGGBB]...

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Colour channels may differ by this much (scaled edges, rounding).
constexpr int tolerance = 3;

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool checkPixel(const std::string& png, int x, int y, const std::string& hex)
{
    // Read as one number, so "ff8000" is split further down into 255, 128 and 0.
    const unsigned long want = std::strtoul(hex.c_str(), nullptr, 16);
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) {
        std::cerr << "FAIL: " << png << " does not decode: " << IMG_GetError() << '\n';
        return false;
    }
    // Brings each PNG, palette or grey ones too, to four bytes a pixel, which the offset x * 4
    // below relies on.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The null test comes first because the others read the surface. Freeing a null surface does
    // nothing.
    if (rgb == nullptr || x < 0 || y < 0 || x >= rgb->w || y >= rgb->h) {
        std::cerr << "FAIL: " << png << " has no pixel " << x << ',' << y << '\n';
        SDL_FreeSurface(rgb);
        return false;
    }
    Uint32 value = 0;
    // Rows are pitch bytes apart, which may be more than width * 4. Copying the bytes avoids a
    // cast to a wider pointer type.
    SDL_memcpy(&value, static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4, sizeof value);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(value, rgb->format, &r, &g, &b);
    SDL_FreeSurface(rgb);
    const int wantR = static_cast<int>((want >> 16) & 0xff);
    const int wantG = static_cast<int>((want >> 8) & 0xff);
    const int wantB = static_cast<int>(want & 0xff);
    // Each channel is judged alone: for a wanted 128, 125 to 131 pass.
    if (std::abs(r - wantR) > tolerance || std::abs(g - wantG) > tolerance || std::abs(b - wantB) > tolerance) {
        char got[8];
        std::snprintf(got, sizeof got, "%02x%02x%02x", r, g, b);
        std::cerr << "FAIL: " << png << " pixel " << x << ',' << y << " is " << got << ", expected " << hex << '\n';
        return false;
    }
    return true;
}

} // namespace

// Arguments work strictly in order, so --log has to stand before the --expect and --absent checks
// meant for it, and a second --log replaces the first text.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string log;
    bool ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // How many arguments follow this one. An option with too few of them ends up in the
        // bad-argument branch.
        const std::size_t left = args.size() - i - 1;
        if (arg == "--log" && left >= 1) {
            log = readFile(args[++i]);
        } else if ((arg == "--expect" || arg == "--absent") && left >= 1) {
            const std::string& text = args[++i];
            const bool found = log.find(text) != std::string::npos;
            // Fails when a text is found for --absent or not found for --expect.
            if (found != (arg == "--expect")) {
                std::cerr << "FAIL: the log " << (found ? "has" : "lacks") << " \"" << text << "\"\n";
                ok = false;
            }
        } else if (arg == "--pixel" && left >= 4) {
            // checkPixel stands left of && so that it runs, and reports, even after an earlier
            // failure.
            ok = checkPixel(args[i + 1], std::atoi(args[i + 2].c_str()), std::atoi(args[i + 3].c_str()), args[i + 4])
                && ok;
            i += 4;
        } else {
            std::cerr << "scenario_check: bad argument '" << arg << "'\n";
            return 2;
        }
    }
    return ok ? 0 : 1;
}
