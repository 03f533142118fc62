// How much memory a piece of work took at its peak: the process's peak resident size is reset
// before it (Linux keeps it in /proc/self/status; writing 5 to clear_refs resets it), after the
// memory freed by earlier work went back to the system, so the work's own shows.
#pragma once

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

class PeakMemory
{
public:
    PeakMemory()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        m_before = kilobytes("VmRSS:");
    }

    // Megabytes above what the process held when this was made; -1 where the system does not
    // tell.
    double addedMegabytes() const
    {
        const long peak = kilobytes("VmHWM:");
        return peak < 0 || m_before < 0 ? -1 : double(peak - m_before) / 1024.0;
    }

private:
    static long kilobytes(const std::string &field)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0) {
                std::istringstream value(line.substr(field.size()));
                long kb = -1;
                value >> kb;
                return kb;
            }
        }
        return -1;
    }

    long m_before = -1;
};
