// The date and time lines of the data files ("DD-MM-YYYY", "DD-MM", "HH:MM"), read at their places.
#include "datetimeline.h"

namespace Core {

std::optional<QDate> DateLine::date() const
{
    if (!m_day.value() || !m_month.value() || !m_year.value())
        return std::nullopt;
    const QDate date(*m_year.value(), *m_month.value(), *m_day.value());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> TimeLine::time() const
{
    const std::optional<int> hour = m_hour.value();
    const std::optional<int> minute = m_minute.value();
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return QTime(*hour, *minute);
}

} // namespace Core
