#pragma once
// The demo data set: the SQL files of db/demo, built into the program, in file-name order.
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace host {

struct DemoFile
{
    std::string name; // "0001_configuracao"
    std::string sql;  // batches separated by lines holding only GO
};

const std::vector<DemoFile>& DemoFiles();
// The demo rows of the accounting product's catalog (db/contabilidade/demo), applied before DemoFiles.
const std::vector<DemoFile>& AccountingDemoFiles();

// The demo's files that are no SQL, under db/demo/ficheiros: name is the path below that folder
// ("logo.jpg", "Emails/Acta.htm"), sql the file's bytes.
const std::vector<DemoFile>& DemoExtraFiles();

// Runs the demo files the catalog has not received yet, each in its own transaction, and records
// them in the catalog. Returns how many ran; a failing file is rolled back and raises db::DbError
// naming it.
int ApplyDemoData(db::Connection& connection, const std::vector<DemoFile>& files = DemoFiles());

// The component libraries of this build (their full paths), which the demo registers.
const std::vector<std::string>& ComponentLibraries();

} // namespace host
