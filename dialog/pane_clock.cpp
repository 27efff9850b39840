#include "dialog/pane_clock.h"

#include <windows.h>

bool ClientAreaAnimationOn()
{
    BOOL bOn = TRUE;
    if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &bOn, 0))
        return true;
    return bOn != FALSE;
}

long long NowMs()
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER now{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return frequency.QuadPart > 0 ? now.QuadPart * 1000 / frequency.QuadPart : 0;
}
