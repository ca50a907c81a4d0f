    // Shows child without owner, disables this window and waits until child is closed (hidden is
    // not enough); then enables this window, releases the child, lists again and selects the row
    // of key (none when it is gone). An error re-enables this window before it is reported.
    void OpenRowAndWait(const char* procedure, const std::shared_ptr<ui::Form>& child, const std::string& key);
