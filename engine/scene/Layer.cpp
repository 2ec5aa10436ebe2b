/*
 * Sets a layer's size once, at init, from the director's visible size; a later fit change does not
 * resize it.
 */
#include "scene/Layer.h"

#include "scene/Director.h"

namespace yb {

Layer* Layer::create()
{
    return createWith<Layer>();
}

bool Layer::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({ 0, 0 });
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

} // namespace yb
