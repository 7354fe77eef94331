#pragma once
// The SDK's debug panel for testers: a tab tree ("Commands", "Configuration", "Settings") whose
// leaf tabs hold foldable sections of controls that SDK modules register at run time. With
// QuorlaneDebug::IsDebug off no module registers any, and the panel shows only where a scene
// provides the widget that opens it. This is the panel's model; a view draws it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class ILogger;

struct DebugColor {
    float r, g, b, a;
    bool operator==(const DebugColor&) const = default;
};

// Base of every control: whether it is active (re-evaluated at creation and on updates) and
// whether it wants the periodic updates.
class DebugObjectWithStateUpdate {
public:
    virtual ~DebugObjectWithStateUpdate() = default;
    std::string Label;
    std::function<bool()> IsUpdateNeeded = [] { return false; };
    std::function<bool()> ActivityCheck;  // none: always active
    bool IsActive() const { return _active; }
    void ApplyActivity() { _active = !ActivityCheck || ActivityCheck(); }
    virtual void Initialize() {}
    // The periodic update: activity, then the control's own read-out.
    virtual void UpdateState() { ApplyActivity(); }

private:
    bool _active = true;
};

class DebugButton final : public DebugObjectWithStateUpdate {
public:
    std::function<void()> OnClick;
    void Click() {
        if (IsActive() && OnClick) OnClick();
    }
};

struct SliderSetup {
    float Min = 0.0f;
    float Max = 1.0f;
    float Initial = 0.0f;
    bool IsIntValue = false;
    bool IsApplyValueFromStart = false;
    // Initial clamped into [Min, Max].
    float ClampedInitial() const;
};

class DebugSlider final : public DebugObjectWithStateUpdate {
public:
    SliderSetup Setup;
    std::function<void(float)> OnChanged;
    void Initialize() override;
    float Value() const { return _value; }
    // Clamped (and whole with IsIntValue); reports the new value.
    void SetValue(float value);
    // "{0:F1}".
    std::string ValueText() const;

private:
    float _value = 0.0f;
};

class DebugInfo final : public DebugObjectWithStateUpdate {
public:
    std::function<std::string()> Text;
    void Initialize() override { UpdateState(); }
    void UpdateState() override;
    const std::string& Shown() const { return _shown; }

private:
    std::string _shown;
};

class DebugStatus : public DebugObjectWithStateUpdate {
public:
    static constexpr DebugColor ActiveColor{0, 1, 0, 1};
    static constexpr DebugColor InactiveColor{1, 0, 0, 1};
    std::function<bool()> State;
    void Initialize() override { UpdateState(); }
    void UpdateState() override;
    bool On() const { return _on; }
    std::string StatusText() const { return _on ? "Active" : "Inactive"; }
    DebugColor StatusColor() const { return _on ? ActiveColor : InactiveColor; }

protected:
    bool _on = false;
};

// A status with a button that flips it and reports the new state.
class DebugToggle final : public DebugStatus {
public:
    bool InitialState = false;
    std::function<void(bool)> OnChanged;
    void Initialize() override { _on = InitialState; }
    void UpdateState() override { ApplyActivity(); }
    void Click();
};

class DebugDropdown final : public DebugObjectWithStateUpdate {
public:
    std::vector<std::string> Options;
    std::function<void(int)> OnSelected;
    int Index() const { return _index; }
    void SetInitial(int index) { _index = index; }
    // Ignores an index outside the options.
    void Select(int index);

private:
    int _index = 0;
};

class DebugInputField final : public DebugObjectWithStateUpdate {
public:
    std::function<void(const std::string&)> OnChanged;
    const std::string& Text() const { return _text; }
    void SetInitial(std::string text) { _text = std::move(text); }
    void SetText(const std::string& text);

private:
    std::string _text;
};

class ContentSection {
public:
    static constexpr float FoldedHeight = 100.0f;
    explicit ContentSection(std::string label) : Label(std::move(label)) {}
    std::string Label;
    std::vector<std::shared_ptr<DebugObjectWithStateUpdate>> Controls;
    bool Folded = false;
    bool FoldedByDefault = false;
    std::string FoldSign() const { return Folded ? "+" : "-"; }
    void ToggleFold() { Folded = !Folded; }
    // Folded: 100; open: none, the content decides.
    std::optional<float> Height() const { return Folded ? std::optional<float>(FoldedHeight) : std::nullopt; }
};

class TabContent {
public:
    explicit TabContent(std::string label) : Label(std::move(label)) {}
    std::string Label;
    bool Visible = false;
    std::vector<std::unique_ptr<ContentSection>> Sections;  // in creation order
    ContentSection* Find(const std::string& section) const;
};

struct TabConfig {
    std::string Label;
    std::vector<TabConfig> SubTabs;
};

// The fixed tab tree: "Base" with "Commands", "Configuration" and "Settings".
struct DebugConfig {
    static const TabConfig& Tree();
};

struct TabView {
    std::string Label;
    bool Selected = false;
};

// One level's row of tab buttons, named label + "Panel".
struct DebugTabPanel {
    std::string Name;
    std::string ParentTab;
    bool Visible = false;
    std::vector<TabView> Buttons;
};

class QLSDKDebug {
public:
    static constexpr float SlowUpdatePeriod = 0.5f;

    // Made on first use.
    static QLSDKDebug& Instance();
    // Logs through the given logger, else the SDK's.
    explicit QLSDKDebug(ILogger* logger = nullptr);

    void OpenTab(const std::string& name);
    const std::string& ActiveTab() const { return _activeTab; }
    void SetDebugActive(bool active) { _shown = active; }
    bool IsShown() const { return _shown; }
    // Refreshes every control of every section of the tab.
    void UpdateTab(const std::string& name);
    void SetSectionFoldedByDefault(const std::string& tab, const std::string& section);

    // Each returns the control (null for an unknown tab); the control's ApplyActivity re-evaluates it.
    std::shared_ptr<DebugButton> CreateButton(const std::string& tab, const std::string& section,
                                              const std::string& label, std::function<bool()> activity,
                                              std::function<void()> onClick);
    std::shared_ptr<DebugSlider> CreateSlider(const std::string& tab, const std::string& section,
                                              const std::string& label, SliderSetup setup,
                                              std::function<bool()> activity, std::function<void(float)> onChanged);
    std::shared_ptr<DebugInfo> CreateInfo(const std::string& tab, const std::string& section, const std::string& label,
                                          std::function<std::string()> text, std::function<bool()> autoUpdate = {},
                                          bool updateEveryFrame = false);
    std::shared_ptr<DebugToggle> CreateToggle(const std::string& tab, const std::string& section,
                                              const std::string& label, bool initialState,
                                              std::function<void(bool)> onChanged);
    std::shared_ptr<DebugStatus> CreateStatus(const std::string& tab, const std::string& section,
                                              const std::string& label, std::function<bool()> state,
                                              std::function<bool()> autoUpdate = {}, bool updateEveryFrame = false);
    std::shared_ptr<DebugDropdown> CreateDropdown(const std::string& tab, const std::string& section,
                                                  const std::string& label, std::vector<std::string> options,
                                                  int initialIndex, std::function<void(int)> onSelected);
    std::shared_ptr<DebugInputField> CreateInputField(const std::string& tab, const std::string& section,
                                                      const std::string& label, std::string initialText,
                                                      std::function<void(const std::string&)> onChanged);

    // The two update routines: every frame, and every 0.5 s of real time.
    void Tick(float unscaledDeltaTime);

    TabContent* Content(const std::string& tab) const;
    const std::vector<std::vector<DebugTabPanel>>& PanelsByDepth() const { return _panels; }

private:
    void BuildMenu(const TabConfig& tab, int depth, const std::string& parent);
    ContentSection* SectionFor(const std::string& tab, const std::string& section);
    template <typename C>
    std::shared_ptr<C> Add(const std::string& tab, const std::string& section, const std::string& label,
                           std::shared_ptr<C> control, std::function<bool()> autoUpdate = {},
                           bool updateEveryFrame = false);
    std::vector<std::string> PathTo(const std::string& name) const;
    ILogger& Log() const;

    ILogger* _logger;
    std::map<std::string, std::unique_ptr<TabContent>> _contents;
    std::map<std::string, std::string> _parents;  // tab -> parent tab
    std::vector<std::vector<DebugTabPanel>> _panels;
    std::vector<std::weak_ptr<DebugObjectWithStateUpdate>> _everyFrame;
    std::vector<std::weak_ptr<DebugObjectWithStateUpdate>> _everyHalfSecond;
    std::string _activeTab;
    float _slowTimer = 0.0f;
    bool _shown = false;
};

}  // namespace sdk
