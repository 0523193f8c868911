#include "ui/tip/NumberTip.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIText.h"
#include "numbers/DigitGroups.h"
#include "ui/ext/NumberText.h"
#include "ui/tip/TipDialog.h"

void NumberTip::Register(engine::ComponentRegistry& registry) { registry.Add<NumberTip>("NumberTip"); }

NumberTip* NumberTip::Show(engine::UIText* text, const BigInt& value, int authoredSize) {
    if (!text) return nullptr;
    NumberText::Show(text, value.ToUnitFormat(), authoredSize);
    engine::SceneObject* object = text->GetSceneObject();
    NumberTip* tip = object->GetComponent<NumberTip>();
    if (!tip) {
        tip = object->AddComponent<NumberTip>();
        text->SetRaycastTarget(true);
    }
    tip->SetValue(value);
    return tip;
}

std::string NumberTip::TipText(const BigInt& value) {
    const std::string grouped = DigitGroups::Of(value);
    // Lines break after a separator, so each line but the last ends in one and the digits read on.
    std::string out;
    int groups = 0, lines = 1;
    size_t digits = 0;
    for (size_t i = 0; i < grouped.size(); ++i) {
        const char c = grouped[i];
        out += c;
        if (c >= '0' && c <= '9') ++digits;
        if (c != DigitGroups::SEPARATOR || ++groups % GROUPS_PER_LINE != 0) continue;
        if (lines == MAX_LINES - 1) {
            // Too long to show whole: the head, then how many digits there are in all.
            size_t total = digits;
            for (size_t j = i + 1; j < grouped.size(); ++j) total += grouped[j] >= '0' && grouped[j] <= '9';
            return out + "\n… " + DigitGroups::Group(std::to_string(total)) + " digits";
        }
        out += '\n';
        ++lines;
    }
    return out;
}

void NumberTip::SetValue(const BigInt& value) {
    _value = value;
    if (TipDialog::IsShowingFor(this)) TipDialog::Refresh(TipText(_value));
}

void NumberTip::OnPointerRest(engine::PointerEventData& e) {
    // A number under a thousand reads the same in both forms: there is nothing more to show.
    const std::string text = TipText(_value);
    if (text == _value.ToUnitFormat()) return;
    TipDialog::ShowFor(this, text, e.position);
}

void NumberTip::OnPointerExit(engine::PointerEventData&) { TipDialog::HideFor(this); }

void NumberTip::OnDisable() { TipDialog::HideFor(this); }
