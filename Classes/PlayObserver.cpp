#include "PlayObserver.h"

std::shared_ptr<PlayObserver>& PlayObserver::current()
{
    static std::shared_ptr<PlayObserver> observer;
    return observer;
}
