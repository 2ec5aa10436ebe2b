/*
 * The alignment choices per axis; SystemLabel casts them to int, so their order matters.
 */
#pragma once

namespace yb {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

} // namespace yb
