#include "SystemFont.h"

#include "base/Log.h"
#include "files/FileLookup.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace yb {
namespace {

/// Names that stand for a kind of font rather than a family.
constexpr std::string_view genericFamilies[] = {"sans-serif", "sans", "serif", "monospace"};
/// A character the fallback must cover: the labels show Chinese names.
constexpr FcChar32 chineseSample = 0x4f60;

bool equalNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isFontFileName(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view extension = name.substr(dot);
    return equalNoCase(extension, ".ttf") || equalNoCase(extension, ".otf") || equalNoCase(extension, ".ttc");
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

/// Fontconfig's configuration, loaded on first use and released at exit
/// together with fontconfig's own caches.
class FontConfiguration {
public:
    FontConfiguration() : m_config(FcInitLoadConfigAndFonts()) {}
    ~FontConfiguration()
    {
        if (m_config) {
            FcConfigDestroy(m_config);
        }
        FcFini();
    }
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;

    [[nodiscard]] FcConfig* get() const { return m_config; }

private:
    FcConfig* m_config;
};

FcConfig* fontConfig()
{
    static FontConfiguration configuration;
    return configuration.get();
}

/// The best installed match for a pattern of `family` (and `language`).
Pattern match(std::string_view family, const char* language)
{
    FcConfig* config = fontConfig();
    Pattern pattern(FcPatternCreate());
    if (!config || !pattern) {
        return nullptr;
    }
    const std::string familyText(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    if (language) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(config, pattern.get(), &result));
}

bool hasFamily(const FcPattern& font, std::string_view family)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(&font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (equalNoCase(reinterpret_cast<const char*>(value), family)) {
            return true;
        }
    }
    return false;
}

bool coversChinese(const FcPattern& font)
{
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(&font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, chineseSample);
}

std::optional<SystemFont::Face> faceOf(const FcPattern& font)
{
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(&font, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FcPatternGetInteger(&font, FC_INDEX, 0, &index);
    return SystemFont::Face{reinterpret_cast<const char*>(file), index};
}

std::string familyOf(const FcPattern& font)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(&font, FC_FAMILY, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                             : "?";
}

} // namespace

SystemFont::~SystemFont()
{
    TTF_CloseFont(m_font);
}

std::optional<SystemFont::Face> SystemFont::resolve(std::string_view name)
{
    const int nameLength = static_cast<int>(name.size());
    if (isFontFileName(name)) {
        auto path = FileLookup::instance().fullPath(name);
        return path ? std::optional(Face{std::move(*path), 0}) : std::nullopt;
    }
    const bool generic = std::any_of(std::begin(genericFamilies), std::end(genericFamilies),
                                     [&](std::string_view family) { return equalNoCase(family, name); });
    if (Pattern found = match(name, nullptr); found && (generic || hasFamily(*found, name))) {
        return faceOf(*found);
    }
    Pattern fallback = match("sans-serif", "zh-cn");
    if (!fallback) {
        logTagged("font", "no font for %.*s and no fallback", nameLength, name.data());
        return std::nullopt;
    }
    logTagged("font", "%.*s is not installed; using %s%s", nameLength, name.data(), familyOf(*fallback).c_str(),
              coversChinese(*fallback) ? "" : " (without Chinese glyphs)");
    return faceOf(*fallback);
}

SystemFont* SystemFont::get(std::string_view name, int pixelSize)
{
    // Failures are remembered too, so a missing font is logged once.
    static std::map<std::pair<std::string, int>, std::unique_ptr<SystemFont>, std::less<>> fonts;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::pair(std::string(name), pixelSize);
    if (const auto found = fonts.find(key); found != fonts.end()) {
        return found->second.get();
    }
    std::unique_ptr<SystemFont>& slot = fonts[std::move(key)];
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logTagged("font", "cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    // Each name is resolved (and a fallback logged) once, whatever the sizes.
    static std::map<std::string, std::optional<Face>, std::less<>> faces;
    auto known = faces.find(name);
    if (known == faces.end()) {
        known = faces.emplace(std::string(name), resolve(name)).first;
    }
    auto face = known->second;
    if (!face) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(face->path.c_str(), pixelSize, face->index);
    if (!font) {
        logTagged("font", "cannot open %s: %s", face->path.c_str(), TTF_GetError());
        return nullptr;
    }
    slot = std::make_unique<SystemFont>(font, std::move(*face), pixelSize);
    return slot.get();
}

} // namespace yb
