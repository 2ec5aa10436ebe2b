#pragma once

#include <string>

/// The social profile of the logged-in player: token, user id, name and
/// picture address, all empty until the first accepted login.
class MyFaceBookData {
public:
    MyFaceBookData() = default;
    virtual ~MyFaceBookData() = default;
    MyFaceBookData(const MyFaceBookData&) = delete;
    MyFaceBookData& operator=(const MyFaceBookData&) = delete;

    /// The social network's access token. Never log it.
    [[nodiscard]] virtual std::string getToken() const { return m_token; }
    [[nodiscard]] virtual std::string getUserID() const { return m_userId; }
    [[nodiscard]] virtual std::string getName() const { return m_name; }
    /// Address of the profile picture.
    [[nodiscard]] virtual std::string getPicture() const { return m_picture; }

    void setToken(const std::string& token) { m_token = token; }
    /// Fills name, user id and picture from the profile JSON ("name", "id",
    /// "picture" → "data" → "url"); a member that is missing or not a string
    /// leaves its field as it was, and so does a text that is no JSON object.
    void setFBData(const std::string& json);

private:
    std::string m_token;
    std::string m_userId;
    std::string m_name;
    std::string m_picture;
};
