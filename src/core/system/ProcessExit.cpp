#include "ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace {
class SystemProcessExit : public ProcessExit
{
public:
    void exit(int code) override
    {
        std::fflush(nullptr);
        std::exit(code);
    }
};
} // namespace

ProcessExit &ProcessExit::system()
{
    static SystemProcessExit processExit;
    return processExit;
}
