#include "filelist/WidgetPainting.h"

#include "system/AppEnvironment.h"

void skipSiblingSearchWhenPainting()
{
    setOwnVariable("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
}
