/*
 * Builds and runs the debug panel's model. The constructor turns the fixed tab tree into rows of
 * buttons by depth, a child-to-parent map and one content object per leaf tab. The Create methods
 * fill in a control's callbacks and hand it to Add, which finds or makes the section, initialises
 * the control and, if asked, enrols it for periodic updates. OpenTab uses the parent map to choose
 * visible rows and content, while Tick refreshes enrolled controls. Sections own the controls; the
 * update lists only watch them.
 */
#include "sdk/core/debug/QLSDKDebug.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/logging/ILogger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sdk {

// std::clamp needs its low bound first, so the bounds are ordered here and Min and Max may be
// given reversed. Min 10, Max 0 and Initial 15 give 10.
float SliderSetup::ClampedInitial() const {
    return std::clamp(Initial, std::min(Min, Max), std::max(Min, Max));
}

void DebugSlider::Initialize() {
    _value = Setup.ClampedInitial();
    if (Setup.IsIntValue) _value = std::round(_value);
    // The callback hears the starting value only when the setup asks for it; otherwise it first
    // runs on SetValue.
    if (Setup.IsApplyValueFromStart && OnChanged) OnChanged(_value);
}

void DebugSlider::SetValue(float value) {
    value = std::clamp(value, std::min(Setup.Min, Setup.Max), std::max(Setup.Min, Setup.Max));
    if (Setup.IsIntValue) value = std::round(value);
    _value = value;
    // Reported even when the value is unchanged, and after _value is stored, so the callback can
    // read it back.
    if (OnChanged) OnChanged(_value);
}

std::string DebugSlider::ValueText() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(_value));
    return buffer;
}

void DebugInfo::UpdateState() {
    ApplyActivity();
    // Without a Text source the last shown text stays.
    if (Text) _shown = Text();
}

void DebugStatus::UpdateState() {
    ApplyActivity();
    if (State) _on = State();
}

void DebugToggle::Click() {
    // The state flips before the callback, which therefore receives the new state. UpdateState
    // does not read the state again, so only clicks change it after Initialize.
    _on = !_on;
    if (OnChanged) OnChanged(_on);
}

void DebugDropdown::Select(int index) {
    if (index < 0 || index >= static_cast<int>(Options.size())) return;
    _index = index;
    if (OnSelected) OnSelected(index);
}

void DebugInputField::SetText(const std::string& text) {
    _text = text;
    if (OnChanged) OnChanged(_text);
}

ContentSection* TabContent::Find(const std::string& section) const {
    for (const auto& s : Sections)
        if (s->Label == section) return s.get();
    return nullptr;
}

const TabConfig& DebugConfig::Tree() {
    static const TabConfig tree{
        "Base",
        {{"Commands",
          {{"Application", {}}, {"Analytics", {}}, {"Remote Config", {}}, {"Advertising", {}}, {"Privacy Policy", {}}}},
         {"Configuration", {{"Modules", {}}, {"IDs", {}}, {"Package Versions", {}}}},
         {"Settings", {{"Debug", {}}, {"Performance", {}}}}}};
    return tree;
}

QLSDKDebug& QLSDKDebug::Instance() {
    static QLSDKDebug instance;
    return instance;
}

// The menu must be built before a tab is opened, because OpenTab looks names up in the maps
// BuildMenu fills. The panel starts on "Modules" but hidden.
QLSDKDebug::QLSDKDebug(ILogger* logger) : _logger(logger) {
    BuildMenu(DebugConfig::Tree(), 0, {});
    OpenTab("Modules");
    SetDebugActive(false);
}

ILogger& QLSDKDebug::Log() const {
    // Resolved at each message, so an instance made without a logger asks the SDK for one only
    // when it has something to log.
    return _logger ? *_logger : Quorlane::Logger();
}

// Walks the tree depth first. A leaf gets a TabContent, and a tab with children gets a button row
// at its depth, then recurses. Labels are the map keys, so they must be unique across the whole
// tree.
void QLSDKDebug::BuildMenu(const TabConfig& tab, int depth, const std::string& parent) {
    // The root gets no parent entry; that absence is what ends the walk in PathTo.
    if (!parent.empty() || depth > 0) _parents[tab.Label] = parent;
    if (tab.SubTabs.empty()) {
        _contents[tab.Label] = std::make_unique<TabContent>(tab.Label);
        return;
    }
    if (_panels.size() <= static_cast<std::size_t>(depth)) _panels.resize(depth + 1);
    DebugTabPanel panel{tab.Label + "Panel", tab.Label, false, {}};
    for (const TabConfig& sub : tab.SubTabs) panel.Buttons.push_back(TabView{sub.Label, false});
    _panels[depth].push_back(std::move(panel));
    for (const TabConfig& sub : tab.SubTabs) BuildMenu(sub, depth + 1, tab.Label);
}

// Climbs from the tab to the root and reverses the result, so index equals depth: "Modules" gives
// Base, Configuration, Modules. An unknown name gives an empty path.
std::vector<std::string> QLSDKDebug::PathTo(const std::string& name) const {
    std::vector<std::string> path;
    if (name != DebugConfig::Tree().Label && !_parents.count(name)) return path;
    for (std::string at = name;;) {
        path.push_back(at);
        auto it = _parents.find(at);
        if (it == _parents.end()) break;
        at = it->second;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void QLSDKDebug::OpenTab(const std::string& name) {
    if (name == _activeTab) return;
    const std::vector<std::string> path = PathTo(name);
    if (path.empty()) return;
    for (std::size_t depth = 0; depth < _panels.size(); ++depth) {
        for (DebugTabPanel& panel : _panels[depth]) {
            // A row shows when its owner sits on the path at the same depth, and its selected
            // button is the next step. For "Modules", the Base row selects "Configuration" and the
            // Configuration row selects "Modules". Opening "Configuration" itself shows the same
            // two rows, with nothing selected in the second.
            const bool onPath = depth < path.size() && panel.ParentTab == path[depth];
            panel.Visible = onPath;
            for (TabView& button : panel.Buttons)
                button.Selected = onPath && depth + 1 < path.size() && button.Label == path[depth + 1];
        }
    }
    // Only leaf tabs have content, so either lookup can be null; opening a parent tab leaves no
    // content visible.
    if (TabContent* current = Content(_activeTab)) current->Visible = false;
    if (TabContent* next = Content(name)) next->Visible = true;
    _activeTab = name;
}

void QLSDKDebug::UpdateTab(const std::string& name) {
    TabContent* content = Content(name);
    if (!content) return;
    // Refreshes without asking IsUpdateNeeded, so controls outside the periodic lists are updated
    // too.
    for (const auto& section : content->Sections)
        for (const auto& control : section->Controls) control->UpdateState();
}

TabContent* QLSDKDebug::Content(const std::string& tab) const {
    auto it = _contents.find(tab);
    return it == _contents.end() ? nullptr : it->second.get();
}

void QLSDKDebug::SetSectionFoldedByDefault(const std::string& tab, const std::string& section) {
    TabContent* content = Content(tab);
    if (!content) {
        Log().LogError("No menu data for tab " + tab + "! Please check DebugConfig configuration");
        return;
    }
    // Unlike SectionFor, this does not create the section, so call it after the section's first
    // control has been added.
    ContentSection* found = content->Find(section);
    if (!found) {
        Log().LogError("No section " + section + " in tab " + tab);
        return;
    }
    found->FoldedByDefault = true;
    found->Folded = true;
}

ContentSection* QLSDKDebug::SectionFor(const std::string& tab, const std::string& section) {
    TabContent* content = Content(tab);
    if (!content) {
        Log().LogError("No menu data for tab " + tab + "! Please check DebugConfig configuration");
        return nullptr;
    }
    if (ContentSection* found = content->Find(section)) return found;
    // Sections are held by unique_ptr, so pointers to them stay valid when the vector grows.
    content->Sections.push_back(std::make_unique<ContentSection>(section));
    return content->Sections.back().get();
}

// Common last step of the Create methods. Callbacks and initial values must already be set,
// because Initialize may read or call them here. For an unknown tab it returns null before
// touching the control.
template <typename C>
std::shared_ptr<C> QLSDKDebug::Add(const std::string& tab, const std::string& section, const std::string& label,
                                   std::shared_ptr<C> control, std::function<bool()> autoUpdate,
                                   bool updateEveryFrame) {
    ContentSection* container = SectionFor(tab, section);
    if (!container) return nullptr;
    control->Label = label;
    control->ApplyActivity();
    control->Initialize();
    // Without an autoUpdate condition the control joins neither list, and updateEveryFrame has no
    // effect.
    if (autoUpdate) {
        control->IsUpdateNeeded = std::move(autoUpdate);
        (updateEveryFrame ? _everyFrame : _everyHalfSecond).push_back(control);
    }
    container->Controls.push_back(control);
    return control;
}

std::shared_ptr<DebugButton> QLSDKDebug::CreateButton(const std::string& tab, const std::string& section,
                                                      const std::string& label, std::function<bool()> activity,
                                                      std::function<void()> onClick) {
    auto control = std::make_shared<DebugButton>();
    control->ActivityCheck = std::move(activity);
    control->OnClick = std::move(onClick);
    return Add(tab, section, label, control);
}

std::shared_ptr<DebugSlider> QLSDKDebug::CreateSlider(const std::string& tab, const std::string& section,
                                                      const std::string& label, SliderSetup setup,
                                                      std::function<bool()> activity,
                                                      std::function<void(float)> onChanged) {
    auto control = std::make_shared<DebugSlider>();
    // Initialize, run inside Add, computes the value from this setup.
    control->Setup = setup;
    control->ActivityCheck = std::move(activity);
    control->OnChanged = std::move(onChanged);
    return Add(tab, section, label, control);
}

std::shared_ptr<DebugInfo> QLSDKDebug::CreateInfo(const std::string& tab, const std::string& section,
                                                  const std::string& label, std::function<std::string()> text,
                                                  std::function<bool()> autoUpdate, bool updateEveryFrame) {
    auto control = std::make_shared<DebugInfo>();
    control->Text = std::move(text);
    return Add(tab, section, label, control, std::move(autoUpdate), updateEveryFrame);
}

std::shared_ptr<DebugToggle> QLSDKDebug::CreateToggle(const std::string& tab, const std::string& section,
                                                      const std::string& label, bool initialState,
                                                      std::function<void(bool)> onChanged) {
    auto control = std::make_shared<DebugToggle>();
    // Copied into the live state when Add initialises the toggle, without calling OnChanged.
    control->InitialState = initialState;
    control->OnChanged = std::move(onChanged);
    return Add(tab, section, label, control);
}

std::shared_ptr<DebugStatus> QLSDKDebug::CreateStatus(const std::string& tab, const std::string& section,
                                                      const std::string& label, std::function<bool()> state,
                                                      std::function<bool()> autoUpdate, bool updateEveryFrame) {
    auto control = std::make_shared<DebugStatus>();
    control->State = std::move(state);
    return Add(tab, section, label, control, std::move(autoUpdate), updateEveryFrame);
}

std::shared_ptr<DebugDropdown> QLSDKDebug::CreateDropdown(const std::string& tab, const std::string& section,
                                                          const std::string& label, std::vector<std::string> options,
                                                          int initialIndex, std::function<void(int)> onSelected) {
    auto control = std::make_shared<DebugDropdown>();
    control->Options = std::move(options);
    // Stored as given, with no range check and no call to OnSelected; only Select does those.
    control->SetInitial(initialIndex);
    control->OnSelected = std::move(onSelected);
    return Add(tab, section, label, control);
}

std::shared_ptr<DebugInputField> QLSDKDebug::CreateInputField(const std::string& tab, const std::string& section,
                                                              const std::string& label, std::string initialText,
                                                              std::function<void(const std::string&)> onChanged) {
    auto control = std::make_shared<DebugInputField>();
    control->SetInitial(std::move(initialText));
    control->OnChanged = std::move(onChanged);
    return Add(tab, section, label, control);
}

// Runs the every-frame list on each call and the slow list once enough time has gathered.
void QLSDKDebug::Tick(float unscaledDeltaTime) {
    auto run = [](std::vector<std::weak_ptr<DebugObjectWithStateUpdate>>& list) {
        // Drops controls that no longer exist; the lists hold weak pointers and do not keep them
        // alive.
        std::erase_if(list, [](const auto& weak) { return weak.expired(); });
        // The lock keeps a control alive through its own update, and its condition is asked anew
        // on each pass.
        for (const auto& weak : list)
            if (auto control = weak.lock(); control && control->IsUpdateNeeded && control->IsUpdateNeeded())
                control->UpdateState();
    };
    run(_everyFrame);
    _slowTimer += unscaledDeltaTime;
    if (_slowTimer >= SlowUpdatePeriod) {
        // Restarts from zero instead of carrying the excess: steps of 0.3 s and 0.3 s trigger one
        // slow pass at 0.6 s, and the extra 0.1 s is dropped. A long frame likewise gives a single
        // pass.
        _slowTimer = 0.0f;
        run(_everyHalfSecond);
    }
}

}  // namespace sdk
