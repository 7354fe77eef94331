#pragma once
// When a provider's milestone events fire: every N-th count up to a maximum (Formula), or at the
// counts of a list (List).

#include "sdk/core/settings/SettingsReader.h"

#include "engine/text/EnumNames.h"

#include <set>
#include <vector>

namespace sdk {

enum class ESequenceType { Formula = 0, List = 1 };

class EventsSequenceLogicSettings {
public:
    static constexpr int MaxSequenceMembers = 20;

    EventsSequenceLogicSettings() = default;
    // Formula over N, 2N, ... k*N with k = min(max / N, 20). N <= 0 logs an error and gives an
    // empty sequence and a Formula that never notifies.
    EventsSequenceLogicSettings(int notifyEveryNEvent, int maxNotifyLevel);

    ESequenceType LogicType = ESequenceType::Formula;
    int NotifyEveryNEvent = 0;
    int MaxNotifyLevel = 0;
    std::vector<int> Sequence;
    bool IsCustomized = false;

    std::set<int> SequenceAsHashSet() const { return {Sequence.begin(), Sequence.end()}; }
    // Formula: a whole multiple of N (N > 0) not above the maximum; List: a member of the sequence.
    bool IsShouldNotify(int count) const;

    void Read(SettingsReader& reader);
};

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::ESequenceType> {
    using E = sdk::ESequenceType;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::Formula, "Formula"}, {E::List, "List"}};
};
