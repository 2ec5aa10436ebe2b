#include "ui/FocusTarget.h"

namespace yb {

FocusTarget* FocusTarget::create(Size size)
{
    FocusTarget* target = createWith<FocusTarget>();
    if (target) {
        target->setContentSize(size);
    }
    return target;
}

} // namespace yb
