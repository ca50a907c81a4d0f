#include "platform/ui/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace ui::testkit {

ScriptedPrompts::ScriptedPrompts() : previous_(SetPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts()
{
    SetPrompts(previous_);
    for (const auto& e : expected_)
        ADD_FAILURE() << "Scripted answer never used: " << e.kind << (e.match.empty() ? "" : " \"" + e.match + "\"");
}

ScriptedPrompts& ScriptedPrompts::AnswerMsgBox(int answer, std::string textContains)
{
    expected_.push_back(Expected{"MsgBox", std::move(textContains), answer, {}, -1, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::AnswerInputBox(std::string answer, std::string promptContains)
{
    expected_.push_back(Expected{"InputBox", std::move(promptContains), 0, std::move(answer), -1, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::AnswerOpenFile(std::string path, int filterIndex)
{
    expected_.push_back(Expected{"OpenFile", {}, 0, std::move(path), filterIndex, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::AnswerSaveFile(std::string path, int filterIndex)
{
    expected_.push_back(Expected{"SaveFile", {}, 0, std::move(path), filterIndex, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::OnModal(std::string formName, std::function<void(Form&)> action)
{
    expected_.push_back(Expected{"Modal", std::move(formName), 0, {}, -1, std::move(action)});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ChoosePopup(std::string menuName, std::string entryName, int index)
{
    expected_.push_back(Expected{"Popup", std::move(menuName), 0, std::move(entryName), index, {}});
    return *this;
}

void ScriptedPrompts::SetScreen(const Rect& screen, const Rect& workArea)
{
    screen_ = screen;
    workArea_ = workArea;
}

bool ScriptedPrompts::Take(const std::string& kind, const std::string& text, Expected& out)
{
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected " << kind << ": \"" << text << "\"";
        return false;
    }
    Expected next = expected_.front();
    const bool matches = next.kind == kind && (kind == "Modal" || kind == "Popup"
                                                   ? next.match == text
                                                   : text.find(next.match) != std::string::npos);
    if (!matches) {
        ADD_FAILURE() << "Unexpected " << kind << ": \"" << text << "\"; the script expected " << next.kind
                      << (next.match.empty() ? "" : " \"" + next.match + "\"");
        return false;
    }
    expected_.pop_front();
    out = std::move(next);
    return true;
}

int ScriptedPrompts::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    shown_.push_back(Prompt{"MsgBox", prompt, title, buttons});
    Expected e;
    if (!Take("MsgBox", prompt, e)) return SafeAnswer(buttons);
    return e.answer;
}

std::string ScriptedPrompts::InputBox(const std::string& prompt, const std::string& title, const std::string&)
{
    shown_.push_back(Prompt{"InputBox", prompt, title, 0});
    Expected e;
    if (!Take("InputBox", prompt, e)) return {};
    return e.text;
}

std::string ScriptedPrompts::MaskedInputBox(const std::string& prompt, const std::string& title)
{
    shown_.push_back(Prompt{"InputBox", prompt, title, 0, true});
    Expected e;
    if (!Take("InputBox", prompt, e)) return {};
    return e.text;
}

std::string ScriptedPrompts::FileDialog(const char* kind, FileDialogOptions& request)
{
    shown_.push_back(Prompt{kind, request.title, request.title, 0});
    fileDialogs_.push_back(request);
    Expected e;
    if (!Take(kind, request.title, e)) return {};
    if (!e.text.empty() && e.index > 0) request.filterIndex = e.index;
    return e.text;
}

std::string ScriptedPrompts::OpenFileName(FileDialogOptions& request) { return FileDialog("OpenFile", request); }

std::string ScriptedPrompts::SaveFileName(FileDialogOptions& request) { return FileDialog("SaveFile", request); }

void ScriptedPrompts::ShowModal(Form&, Form*)
{
    shown_.push_back(Prompt{"Modal", {}, {}, 0});
    ADD_FAILURE() << "A window was shown modally in a test without the window layer";
}

Menu* ScriptedPrompts::PopupMenu(Form&, Menu&, int, double, double, Menu*)
{
    shown_.push_back(Prompt{"Popup", {}, {}, 0});
    ADD_FAILURE() << "A popup menu was shown in a test without the window layer";
    return nullptr;
}

void ScriptedPrompts::DoEvents() {}

} // namespace ui::testkit
