// SPDX-License-Identifier: GPL-3.0-or-later
#include "timer.h"

#include "application.h"

namespace toolkit {

// Hands each timeout of the Qt timer it holds to the stored handler through the application's
// dispatch; without a handler a timeout does nothing.
TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, &TTimer::fire);
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void TTimer::fire()
{
    if (onTimer_)
        Application->dispatch(onTimer_);
}

} // namespace toolkit
