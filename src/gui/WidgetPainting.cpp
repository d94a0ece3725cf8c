#include "WidgetPainting.h"

#include "AppEnvironment.h"

void skipSiblingSearchWhenPainting()
{
    setOwnVariable("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
}
