#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

TEST(Connection, OpensExecutesAndReadsRows)
{
    winreg::TempHome home;
    db::Server::Create("S");
    db::Server::CreateCatalog("S", "Book");
    db::Server::SetLogin("S", "sa", "segredo", true);
    db::Connection cn;
    cn.Open("Provider=SQLOLEDB.1;User ID=sa;Password=segredo;Initial Catalog=Book;Data Source=S");
    cn.Execute("CREATE TABLE t (id int IDENTITY(1,1) PRIMARY KEY, nome varchar(50), valor money)");
    cn.Execute("INSERT INTO t (nome, valor) VALUES ('O' + CHAR(39) + 'Neil', 7.00)");
    db::Recordset rs(cn, "SELECT nome, valor / 2 AS metade, @@IDENTITY AS last FROM t");
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs["NOME"].Value().StringRef(), "O'Neil");
    EXPECT_EQ(rs["metade"].Value().CurrencyValue(), core::Currency::FromRaw(35000));
    EXPECT_EQ(rs["last"].Value().NumberValue(), 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
}
