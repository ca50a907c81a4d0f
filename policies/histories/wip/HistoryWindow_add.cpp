
void HistoryWindow::OpenRowAndWait(const char* procedure, const std::shared_ptr<ui::Form>& child,
                                   const std::string& key)
{
    Trap(Name(), procedure, [&] {
        try {
            child->Show(ui::vbModeless);
            SetEnabled(false);
            // Until it is closed: an amendment window hides itself while its e-mail goes out.
            ui::WaitWhile([&] { return child->IsLoaded(); });
            SetEnabled(true);
            SetFocus();
            if (child->IsLoaded()) ui::Unload(*child);
            ListView1.SetFocus();
            ui::DoEvents();
            FillList();
            // The same row by its key: the order may have put another one at its old place.
            if (ListView1.ListItems().Exists(key)) {
                ui::ListItem& row = ListView1.ListItems()(key);
                row.SetSelected(true);
                row.EnsureVisible();
            }
        } catch (...) {
            SetEnabled(true);
            throw;
        }
    });
}
