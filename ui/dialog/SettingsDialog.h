#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "platform/PageSave.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Button;
class ComponentRegistry;
class Transform;
class UIText;
}  // namespace engine

/// The settings, opened by the main screen's settings button: music and sound on or off, the
/// number notation, reduced motion, the UI scale and the autosave interval, with the keyboard's
/// keys listed below them. Every change is kept in the player records at once (and written with
/// their next batch) and applied at once. The back key closes it.
///
/// Content fields: "btnClose", "btnDone"; the switches "btnMusic", "btnSound", "btnMotion", each
/// with the face shown while on ("onMusic", "onSound", "onMotion"); the notation buttons
/// "btnUnits", "btnScientific", "btnDigits" with their selected faces ("selUnits", "selScientific",
/// "selDigits") and sample texts ("txtUnits", "txtScientific", "txtDigits", "txtUnitsSel",
/// "txtScientificSel", "txtDigitsSel"); the steppers "btnScaleDown", "btnScaleUp", "txtScale",
/// "btnSaveDown", "btnSaveUp", "txtSave"; the hotkey groups' switches "btnKeys" with their faces
/// shown while on, "onKeys" (in the order of KeyShortcuts::GROUPS). In the browser build only,
/// the row "rowSave" (inactive in the layout) opens between the rows above and below it in the
/// list "rows": "btnExport" downloads the save, "btnImport" picks a file to import, "txtStorage"
/// says whether the browser keeps the save.
class SettingsDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    /// The dialog layer it opens on (above the main screen and the settlement).
    static constexpr int LAYER = 2;
    /// The UI scale's step, in percent.
    static constexpr std::int32_t SCALE_STEP = 10;
    /// The autosave intervals offered, in seconds.
    static constexpr std::array<float, 8> AUTOSAVE_STEPS = {1, 2, 3, 5, 10, 15, 30, 60};
    /// The number every notation button writes as its sample.
    static constexpr const char* SAMPLE_NUMBER = "12345";

    /// Opens the dialog on its layer; nullptr when its layout is missing.
    static SettingsDialog* Show();
    /// Applies what the player records hold: the sound switches, the notation, reduced motion
    /// and the panels' scale (at start, and after each change).
    static void ApplySettings();
    /// The next autosave interval up (`up`) or down from `seconds` among AUTOSAVE_STEPS; the end
    /// steps stay where they are.
    static float StepAutosave(float seconds, bool up);
    /// The page's export: the save's text as a download, its time kept in the options.
    static void ExportSave();
    /// Where the game can export (`offered`: the browser build), asks once the last export is a
    /// week old whether to export now (SaveExport::ReminderDue); that it asked is kept in the
    /// save, and "Export save" exports. True when it asked.
    static bool RemindToExport(bool offered = PageSave::Offered());
    /// What the storage line says for `storage` (a language text).
    static std::string StorageText(PageSave::Storage storage);

    engine::Ref<engine::Button> btnClose, btnDone;
    engine::Ref<engine::Button> btnMusic, btnSound, btnMotion;
    engine::Ref<engine::Transform> onMusic, onSound, onMotion;
    engine::Ref<engine::Button> btnUnits, btnScientific, btnDigits;
    engine::Ref<engine::Transform> selUnits, selScientific, selDigits;
    engine::Ref<engine::UIText> txtUnits, txtScientific, txtDigits, txtUnitsSel, txtScientificSel, txtDigitsSel;
    engine::Ref<engine::Button> btnScaleDown, btnScaleUp, btnSaveDown, btnSaveUp;
    engine::Ref<engine::UIText> txtScale, txtSave;
    std::vector<engine::Ref<engine::Button>> btnKeys;  ///< a switch per hotkey group
    std::vector<engine::Ref<engine::Transform>> onKeys; ///< each switch's face while on
    engine::Ref<engine::Transform> rows, rowSave;
    engine::Ref<engine::Button> btnExport, btnImport;
    engine::Ref<engine::UIText> txtStorage;

    void OnStart() override;  ///< binds the controls and shows the current settings
    void OnBackClick() override;  ///< the back key does what the done button does

    // What each control does (the buttons call these).
    void ToggleMusic();
    void ToggleSound();
    void ToggleMotion();
    void SetNotation(std::int32_t notation);
    void ChangeScale(bool up);
    void ChangeAutosave(bool up);
    /// Switches the `index`th hotkey group of KeyShortcuts::GROUPS on or off.
    void ToggleKeys(size_t index);
    /// Opens the browser's file picker for a save to import.
    void ImportSave();
    /// Closes the dialog and hands the records to the batch save.
    void Done();

    /// Shows the records' values on the controls.
    void Refresh();

private:
    /// Shows the page's save row, moving the rows below it down by its height.
    void OpenSaveRow();
    /// Applies the records, redraws the controls and the main screen's numbers and motion.
    void Changed();
};
