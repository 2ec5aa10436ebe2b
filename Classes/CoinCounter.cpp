#include "CoinCounter.h"

#include "MenuWidgets.h"
#include "text/BitmapLabel.h"

#include <string>

void CoinCounter::reset(int coins)
{
    m_shown = coins;
    m_target = coins;
}

void CoinCounter::countTowards(int target, const yb::BitmapLabel& label)
{
    m_shown = menus::leadingInt(label.getString());
    m_target = target;
    if (m_shown != m_target) {
        m_step = 1;
    }
}

void CoinCounter::advance(yb::BitmapLabel& label)
{
    if (m_shown == m_target) {
        return;
    }
    m_shown += m_target > m_shown ? m_step : -m_step;
    label.setString(std::to_string(m_shown));
}
