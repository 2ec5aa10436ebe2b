/*
 * Copies a profile's JSON text into the name, user id and picture fields, looking each up on its
 * own path, so one missing value does not stop the others.
 */
#include "MyFaceBookData.h"

#include "JsonReader.h"
#include "base/Log.h"

namespace {

void assignIfPresent(std::string& field, std::optional<std::string> value)
{
    if (value) {
        field = std::move(*value);
    }
}

} // namespace

void MyFaceBookData::setFBData(const std::string& json)
{
    yb::log("fbData is %s", json.c_str());
    const JsonReader profile(json);
    assignIfPresent(m_name, profile.stringAt({ "name" }));
    assignIfPresent(m_userId, profile.stringAt({ "id" }));
    assignIfPresent(m_picture, profile.stringAt({ "picture", "data", "url" }));
}
