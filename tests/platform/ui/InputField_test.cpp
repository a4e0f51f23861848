/*
 * Checks text entry: focus by click, typed text and editing keys, filtering, and the ways in which
 * an edit ends. Injected text and keys are queued and take effect when frames() runs, in the order
 * they were injected, so a test can queue several and check the outcome once. A change event
 * follows the typing, while the end event comes when the field loses focus, whether by Return,
 * Escape or a press elsewhere.
 */
#include "platform/ui/InputField.h"
#include "platform/ui/UITestKit.h"

namespace tv {
namespace {

using test::UIWorld;

struct Field {
    InputField* field;
    Text* text;
    std::vector<std::string> changes, ends;
};

// Builds a field with a separate Text child that displays what is typed. A limit of 0 means no
// limit, as the longer strings typed with it show.
Field makeField(UIWorld& ui, int limit = 0,
                InputField::ContentType type = InputField::ContentType::Standard) {
    GameObject& go = ui.element("InputFieldName", {500, 400}, {400, 60});
    go.AddComponent<Image>();
    GameObject& label = ui.element("Text", {0, 0}, {380, 50}, &go);
    Field f;
    f.text = &label.AddComponent<Text>();
    f.field = &go.AddComponent<InputField>();
    f.field->textComponent = f.text;
    f.field->characterLimit = limit;
    f.field->contentType = type;
    return f;
}

TEST(InputField, TypingEditsTheTextWithUtf8AndTheUsualKeys) {
    UIWorld ui;
    Field f = makeField(ui);
    std::vector<std::string> changes, ends;
    f.field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    f.field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    ui.click({500, 400});
    ASSERT_TRUE(f.field->isFocused());
    Input::injectText("Çağrı");
    ui.frames();
    EXPECT_EQ(f.field->text(), "Çağrı");
    EXPECT_EQ(f.text->text, "Çağrı") << "shown in its text";
    // Backspace removes the "ı", the left arrow puts the caret before "r", and the x goes in
    // there. Steps count in characters, not bytes.
    Input::injectKey(Key::Backspace, true);
    Input::injectKey(Key::LeftArrow, true);
    Input::injectText("x");
    ui.frames();
    EXPECT_EQ(f.field->text(), "Çağxr") << "one character (two bytes) erased, x inserted before r";
    // Home moves the caret to the front, so Delete removes the "Ç", again two bytes as one
    // character.
    Input::injectKey(Key::Home, true);
    Input::injectKey(Key::Delete, true);
    ui.frames();
    EXPECT_EQ(f.field->text(), "ağxr");
    EXPECT_EQ(changes.back(), "ağxr");
    EXPECT_TRUE(ends.empty());
    // Return ends the edit, reports the final text once and clears the selection.
    Input::injectKey(Key::Return, true);
    ui.frames();
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"ağxr"});
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);
}

TEST(InputField, FocusSelectsAllSoTypingReplacesAndEscapeRestores) {
    UIWorld ui;
    Field f = makeField(ui);
    f.field->setText("12");
    std::vector<std::string> ends;
    f.field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    ui.click({500, 400});
    // No caret is moved first: the click selected "12", so the 7 replaces it. If focus only placed
    // a caret, the 7 would be added to the old text.
    Input::injectText("7");
    ui.frames();
    EXPECT_EQ(f.field->text(), "7");
    // Escape brings back the text from before the edit, and the end event carries that restored
    // "12", not the "7".
    Input::injectKey(Key::Escape, true);
    ui.frames();
    EXPECT_EQ(f.field->text(), "12");
    EXPECT_EQ(ends, std::vector<std::string>{"12"});
}

TEST(InputField, LimitAndContentTypeFilterWhatIsTyped) {
    struct Case {
        int limit;
        InputField::ContentType type;
        const char* typed;
        const char* expected;
    };
    // The limit counts characters: "Hél" is three although it takes four bytes. A minus sign is
    // kept just at the front, a second decimal point is dropped, and a standard field loses the
    // line break.
    const Case cases[] = {
        {3, InputField::ContentType::Standard, "Héllo", "Hél"},
        {0, InputField::ContentType::IntegerNumber, "-1a2-3", "-123"},
        {0, InputField::ContentType::DecimalNumber, "1.2.3", "1.23"},
        {0, InputField::ContentType::Alphanumeric, "a b_c9", "abc9"},
        {0, InputField::ContentType::Standard, "one\ntwo", "onetwo"},
    };
    for (const Case& c : cases) {
        UIWorld ui;
        Field f = makeField(ui, c.limit, c.type);
        ui.click({500, 400});
        Input::injectText(c.typed);
        ui.frames();
        EXPECT_EQ(f.field->text(), c.expected) << c.typed;
    }
}

TEST(InputField, APressElsewhereEndsTheEditAndANonInteractableFieldTakesNoText) {
    UIWorld ui;
    Field f = makeField(ui);
    std::vector<std::string> ends;
    f.field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    ui.click({500, 400});
    Input::injectText("ab");
    ui.frames();
    ui.click({1500, 1000});
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"ab"});
    // The same click that focused the field earlier must now have no effect, so "cd" is discarded
    // and "ab" remains.
    f.field->setInteractable(false);
    ui.click({500, 400});
    Input::injectText("cd");
    ui.frames();
    EXPECT_EQ(f.field->text(), "ab");
}

}  // namespace
}  // namespace tv
