#include "common/modSQLConnection_Url.h"

#include "platform/net/testing/LocalHttpServer.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <string>

using modSQLConnection::CheckUrlReachable;
using net::testing::ClosedPort;
using net::testing::LocalHttpServer;
using net::testing::Page;

TEST(CheckUrlReachable, AnswersByTheErrorMarkersInTheFirstThousandBytes)
{
    ui::testkit::PromptScript script; // no message box may show
    LocalHttpServer server({
        {"/ok", Page(200, "<html><body>Apólice 123</body></html>")},
        {"/erro404", Page(404, "<html><head><title>404 - File or directory not found.</title></head></html>")},
        {"/erro403", Page(403, "<h2>403 - Forbidden: Access is denied.</h2>")},
        {"/erro505", Page(505, "<h2>505 - HTTP version not supported.</h2>")},
        {"/erro4040", Page(404, "<h3>HTTP Error 404.0 - Not Found</h3>")},
        {"/erro500", Page(500, "<h2>500 - Internal server error.</h2>")},
        {"/longe", Page(200, std::string(1000, ' ') + "404 - File or directory not found.")},
        {"/grande", Page(200, std::string(200000, 'a'))},
        {"/desvio", Page(302, "", "Location: /erro404\r\n")},
        {"/partido", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n"},
    });
    const struct
    {
        const char* path;
        bool reachable;
    } cases[] = {
        {"/ok", true},       {"/erro404", false},  {"/erro403", false},
        {"/erro505", false}, {"/erro4040", false}, {"/erro500", false}, // an error status without a marker
        {"/longe", true},                                              // the marker lies beyond what is read
        {"/grande", true},                                             // the rest of a large answer is not waited for
        {"/desvio", false},                                            // a redirection is followed to the page it names
        {"/nada", false},   // a plain 404 page of another server
        {"/partido", true}, // a body that cannot be read leaves nothing to refuse
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckUrlReachable(server.Url(c.path)), c.reachable) << c.path;
    EXPECT_NE(server.LastRequest().find("User-Agent: Ombrix Software\r\n"), std::string::npos);
    EXPECT_TRUE(script.Shown().empty());
}

TEST(CheckUrlReachable, AnAddressThatCannotBeOpenedIsNotReachableWithoutAMessage)
{
    ui::testkit::PromptScript script;
    EXPECT_FALSE(CheckUrlReachable("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/documento.pdf"));
    EXPECT_FALSE(CheckUrlReachable("http://"));
    EXPECT_FALSE(CheckUrlReachable("file:///etc/hostname"));
    EXPECT_TRUE(script.Shown().empty());
}
