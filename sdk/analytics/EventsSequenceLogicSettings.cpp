/*
 * Tells at which counts a milestone event fires, by a formula or by a list; the values come from
 * the constructor or from settings.
 */
#include "sdk/analytics/EventsSequenceLogicSettings.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

#include <algorithm>

namespace sdk {

EventsSequenceLogicSettings::EventsSequenceLogicSettings(int notifyEveryNEvent, int maxNotifyLevel)
    : LogicType(ESequenceType::Formula), NotifyEveryNEvent(notifyEveryNEvent), MaxNotifyLevel(maxNotifyLevel) {
    if (notifyEveryNEvent <= 0) {
        Quorlane::Logger().LogError(
            fmt::format("[EventsSequenceLogicSettings] NotifyEveryNEvent must be above 0, got {}: no milestone events",
                        notifyEveryNEvent));
        return;
    }
    // The division drops the remainder: N 5 with maximum 23 gives 4 members, 5, 10, 15 and 20. A
    // maximum below N gives none.
    const int members = std::min(maxNotifyLevel / notifyEveryNEvent, MaxSequenceMembers);
    for (int k = 1; k <= members; ++k) Sequence.push_back(k * notifyEveryNEvent);
}

bool EventsSequenceLogicSettings::IsShouldNotify(int count) const {
    switch (LogicType) {
        case ESequenceType::Formula:
            // N is checked first, or the remainder would divide by zero. Sequence and its cap play
            // no part here: N 1 with maximum 50 still notifies at 30.
            return NotifyEveryNEvent > 0 && count % NotifyEveryNEvent == 0 && count <= MaxNotifyLevel;
        case ESequenceType::List:
            return std::find(Sequence.begin(), Sequence.end(), count) != Sequence.end();
    }
    return false;
}

void EventsSequenceLogicSettings::Read(SettingsReader& reader) {
    reader.Field("LogicType", LogicType);
    reader.Field("NotifyEveryNEvent", NotifyEveryNEvent);
    reader.Field("MaxNotifyLevel", MaxNotifyLevel);
    reader.Field("Sequence", Sequence);
    reader.Field("IsCustomized", IsCustomized);
}

}  // namespace sdk
