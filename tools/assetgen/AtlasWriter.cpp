/*
 * Builds the property list of an atlas as an XML tree in memory and saves it in one go. Frames
 * come first, one dict per frame keyed by its name, followed by the metadata about the page. In a
 * plist dict a key and its value are neighbouring elements, so the order of the append calls
 * carries meaning.
 */
#include "AtlasWriter.h"

#include <cstdio>
#include <string>

#include <pugixml.hpp>

namespace yb::assetgen {
namespace {

// Appends the key and then its value; nothing may be put between the two.
void addString(pugi::xml_node dict, const char* key, const std::string& value)
{
    dict.append_child("key").text() = key;
    dict.append_child("string").text() = value.c_str();
}

std::string pair(int a, int b)
{
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

} // namespace

bool writeAtlasPlist(const std::filesystem::path& plist, const std::string& pageFile, int pageWidth, int pageHeight,
                     const std::vector<AtlasFrame>& frames)
{
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node root = doc.append_child("plist");
    root.append_attribute("version") = "1.0";
    pugi::xml_node top = root.append_child("dict");
    top.append_child("key").text() = "frames";
    pugi::xml_node frameDict = top.append_child("dict");
    for (const AtlasFrame& frame : frames) {
        frameDict.append_child("key").text() = frame.name.c_str();
        pugi::xml_node entry = frameDict.append_child("dict");
        // Position and size are nested in one string: a 100 x 50 frame at (4, 8) gives
        // "{{4,8},{100,50}}".
        addString(entry, "frame", "{" + pair(frame.x, frame.y) + "," + pair(frame.width, frame.height) + "}");
        // Frames are stored untrimmed and upright. That is why the offset is zero, the colour
        // rectangle covers the full frame and the source size equals the frame size.
        addString(entry, "offset", "{0,0}");
        entry.append_child("key").text() = "rotated";
        // A plist boolean is an empty element named after its value, not text.
        entry.append_child("false");
        addString(entry, "sourceColorRect", "{{0,0}," + pair(frame.width, frame.height) + "}");
        addString(entry, "sourceSize", pair(frame.width, frame.height));
    }
    top.append_child("key").text() = "metadata";
    pugi::xml_node metadata = top.append_child("dict");
    metadata.append_child("key").text() = "format";
    metadata.append_child("integer").text() = 2;
    addString(metadata, "realTextureFileName", pageFile);
    addString(metadata, "size", pair(pageWidth, pageHeight));
    addString(metadata, "textureFileName", pageFile);
    // Nothing reaches the disk before this call, so a failure to open or write the file shows up
    // here.
    if (!doc.save_file(plist.c_str(), "\t", pugi::format_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", plist.string().c_str());
        return false;
    }
    return true;
}

} // namespace yb::assetgen
