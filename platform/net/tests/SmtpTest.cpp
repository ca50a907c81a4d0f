#include "platform/net/Smtp.h"

#include "platform/net/testing/LocalSmtpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

using namespace std::chrono_literals;
using net::MailAddress;
using net::MailMessage;
using net::SmtpOutcome;
using net::SmtpSettings;
using net::SmtpTls;
using net::testing::LocalSmtpServer;
using net::testing::MimePart;
using net::testing::SmtpServerBehaviour;

namespace {

const std::string Password = "Pa55-s3gr3d0";

class TempFolder
{
public:
    TempFolder()
    {
        path_ = std::filesystem::temp_directory_path() / ("lumeno-smtp-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    std::string Path() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

SmtpSettings Settings(int port, const std::string& user = {})
{
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.user = user;
    s.password = user.empty() ? std::string() : Password;
    s.connectTimeout = 2000ms;
    s.totalTimeout = 3000ms;
    return s;
}

MailMessage Simple()
{
    MailMessage m;
    m.from = {"apolices@corretora.pt", "Corretora"};
    m.to = {{"gestor@corretora.pt", "Gestor"}};
    m.subject = "Teste";
    m.htmlBody = "<html><body><p>Olá</p></body></html>";
    return m;
}

// The leaves of a MIME tree, depth first.
void Leaves(const MimePart& part, std::vector<const MimePart*>& out)
{
    if (part.parts.empty()) out.push_back(&part);
    for (const MimePart& p : part.parts) Leaves(p, out);
}

} // namespace

TEST(Smtp, EachServerAnswerEndsAsSentOrWithItsReason)
{
    using Setup = std::function<void(SmtpServerBehaviour&)>;
    const auto login = [](const std::string& password) {
        return [password](SmtpServerBehaviour& b) {
            b.user = "corretora";
            b.password = password;
        };
    };
    const struct {
        const char* name;
        Setup behaviour;
        std::string user;
        SmtpOutcome outcome;
        std::string mechanism; // of a sent message
        std::string errorHas;  // of a failed one: the server's words
        std::string told;      // and what the user reads first
    } cases[] = {
        {"login, PLAIN offered", login(Password), "corretora", SmtpOutcome::Sent, "PLAIN", "", ""},
        {"login, only LOGIN offered",
         [&](SmtpServerBehaviour& b) {
             login(Password)(b);
             b.authPlain = false;
         },
         "corretora", SmtpOutcome::Sent, "LOGIN", "", ""},
        {"no login", [](SmtpServerBehaviour&) {}, "", SmtpOutcome::Sent, "", "", ""},
        {"wrong password", login("outra"), "corretora", SmtpOutcome::Failed, "", "535 5.7.8",
         "O servidor de email «127.0.0.1» recusou o utilizador ou a palavra-passe das definições de email."},
        {"recipient refused", [](SmtpServerBehaviour& b) { b.refuseRecipients = {"gestor@corretora.pt"}; }, "",
         SmtpOutcome::Failed, "", "550 5.1.1", "O servidor de email «127.0.0.1» recusou a mensagem (resposta 550)."},
        {"DATA failed", [](SmtpServerBehaviour& b) { b.failData = true; }, "", SmtpOutcome::Failed, "", "554 5.6.0",
         "O servidor de email «127.0.0.1» recusou a mensagem (resposta 554)."},
        {"connection dropped", [](SmtpServerBehaviour& b) { b.dropAt = "MAIL"; }, "", SmtpOutcome::Failed, "", "",
         "O servidor de email «127.0.0.1» fechou a ligação antes de aceitar a mensagem."},
        {"server stalls", [](SmtpServerBehaviour& b) { b.stallAt = "DATA_END"; }, "", SmtpOutcome::TimedOut, "",
         "", "não respondeu a tempo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpServerBehaviour behaviour;
        c.behaviour(behaviour);
        LocalSmtpServer server(behaviour);
        const auto started = std::chrono::steady_clock::now();
        const net::SmtpResult result = net::SendMail(Settings(server.Port(), c.user), Simple());
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "within the transfer's limit";
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        if (c.outcome == SmtpOutcome::Sent) {
            EXPECT_EQ(result.code, 0);
            EXPECT_EQ(result.error, "");
            ASSERT_EQ(server.Messages().size(), 1u);
            EXPECT_EQ(server.Messages()[0].authMechanism, c.mechanism);
            EXPECT_EQ(server.Messages()[0].authUser, c.user);
        } else {
            EXPECT_NE(result.code, 0);
            // The sentence first, the server's words among the details after it.
            const std::size_t details = result.error.find("\r\nDetalhes: ");
            ASSERT_NE(details, std::string::npos) << result.error;
            EXPECT_LT(result.error.find(c.told), details) << result.error;
            EXPECT_NE(result.error.find(c.errorHas, details), std::string::npos) << result.error;
            EXPECT_TRUE(server.Messages().empty());
        }
        EXPECT_EQ(result.error.find(Password), std::string::npos);
    }
}

TEST(Smtp, AServerThatIsNotThereIsToldInWords)
{
    // A port nobody listens on: the one a server just gave up.
    int port = 0;
    {
        LocalSmtpServer gone;
        port = gone.Port();
    }
    const net::SmtpResult result = net::SendMail(Settings(port), Simple());
    EXPECT_EQ(result.outcome, SmtpOutcome::Failed);
    EXPECT_EQ(result.error.rfind("O servidor de email «127.0.0.1» recusou a ligação na porta " + std::to_string(port) +
                                     ": o servidor não está a funcionar ou não aceita email nessa porta.\r\nDetalhes: ",
                                 0),
              0u)
        << result.error;
}

TEST(Smtp, TheMessageArrivesWhole)
{
    TempFolder folder;
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += char(i);
    binary += "\r\n.\r\n.linha\r\n"; // what would end the DATA or be unstuffed
    const std::string pdf = folder.Write("apólice.pdf", binary);
    const std::string notes = folder.Write("notas.txt", "primeira linha\r\n.segunda, com ponto\r\n");
    const std::string logo = folder.Write("logo.png", std::string("\x89PNG\r\n\x1a\n", 8) + binary);
    // Files that are not the pictures allowed: one beside the logo, one elsewhere, and one elsewhere
    // through a link that is itself allowed.
    const std::string beside = folder.Write("definicoes.db", "definições");
    TempFolder elsewhere;
    const std::string secret = elsewhere.Write("segredo.png", "segredo");
    std::filesystem::create_symlink(secret, folder.Path() + "/atalho.png");
    const std::string outside = "<img src=\"" + beside + "\"><img src=\"" + secret + "\"><img src=\"" +
                                folder.Path() + "/atalho.png\">";
    // A Windows-1252 body that says so, naming the logo by its full path and a web image.
    const std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=windows-1252\"></head><body>\r\n<p>Anula\xe7\xe3o da ap\xf3lice</p>\r\n"
                             ".ponto no in\xed" "cio\r\n<img src=\"" +
                             logo + "\"><img src=\"http://exemplo.pt/x.png\">" + outside + "</body></html>";

    MailMessage m;
    m.from = {"apolices@corretora.pt", "Corretora Lumeno"};
    m.to = {{"executivo@corretora.pt", "João Executivo"}, {"segundo@corretora.pt", "Silva, Ana"}};
    m.cc = {{"comercial@corretora.pt", "Conceição Comercial"}, {"eu@corretora.pt", ""}};
    m.subject = "Atenção! Anulação da Apólice nº 123 de Conceição & Filhos, Lda.";
    m.htmlBody = html;
    m.charset = net::HtmlCharset(html);
    m.embedImages = true;
    m.imageFiles = {logo, folder.Path() + "/atalho.png"};
    m.attachments = {pdf, notes};

    LocalSmtpServer server;
    const auto result = net::SendMail(Settings(server.Port()), m);
    ASSERT_EQ(result.outcome, SmtpOutcome::Sent) << result.error;
    ASSERT_EQ(server.Messages().size(), 1u);
    const auto messages = server.Messages();
    const auto& mail = messages[0];
    EXPECT_EQ(mail.mailFrom, "apolices@corretora.pt");
    EXPECT_EQ(mail.recipients, (std::vector<std::string>{"executivo@corretora.pt", "segundo@corretora.pt",
                                                         "comercial@corretora.pt", "eu@corretora.pt"}));

    const MimePart message = net::testing::ParseMime(mail.data);
    using net::testing::DecodeHeader;
    EXPECT_EQ(DecodeHeader(message.Header("Subject")), m.subject);
    EXPECT_EQ(DecodeHeader(message.Header("From")), "Corretora Lumeno <apolices@corretora.pt>");
    EXPECT_EQ(DecodeHeader(message.Header("To")),
              "João Executivo <executivo@corretora.pt>, \"Silva, Ana\" <segundo@corretora.pt>");
    EXPECT_EQ(DecodeHeader(message.Header("Cc")), "Conceição Comercial <comercial@corretora.pt>, <eu@corretora.pt>");
    EXPECT_FALSE(message.Header("Date").empty());
    EXPECT_FALSE(message.Header("Message-ID").empty());
    for (char c : mail.data.substr(0, mail.data.find("\r\n\r\n")))
        EXPECT_LT((unsigned char)c, 0x80) << "headers are plain ASCII";

    std::vector<const MimePart*> leaves;
    Leaves(message, leaves);
    ASSERT_EQ(leaves.size(), 4u) << mail.data;
    const MimePart& body = *leaves[0];
    EXPECT_EQ(body.Header("Content-Type"), "text/html; charset=windows-1252");
    const std::string cid = "img1.lumeno@local";
    std::string expected = html;
    expected.replace(expected.find(logo), logo.size(), "cid:" + cid);
    EXPECT_EQ(body.body, expected) << "the body's bytes in its own charset, the logo by its cid";

    const MimePart& image = *leaves[1];
    EXPECT_EQ(image.Header("Content-ID"), "<" + cid + ">");
    EXPECT_EQ(image.Header("Content-Disposition").rfind("inline", 0), 0u);
    EXPECT_EQ(image.body, std::string("\x89PNG\r\n\x1a\n", 8) + binary);
    EXPECT_EQ(message.parts[0].Header("Content-Type").rfind("multipart/related", 0), 0u);

    EXPECT_EQ(leaves[2]->body, binary) << "byte for byte";
    EXPECT_NE(DecodeHeader(leaves[2]->Header("Content-Disposition")).find("apólice.pdf"), std::string::npos);
    EXPECT_EQ(leaves[2]->Header("Content-Type"), "application/pdf");
    EXPECT_EQ(leaves[3]->body, "primeira linha\r\n.segunda, com ponto\r\n");
    EXPECT_NE(leaves[3]->Header("Content-Disposition").find("notas.txt"), std::string::npos);
}

TEST(Smtp, TlsModesAgainstAServerWithoutTls)
{
    // A login is never sent in clear unless the mode says plain.
    const struct {
        SmtpTls tls;
        const char* user;
        SmtpOutcome outcome;
        const char* why;
    } cases[] = {
        {SmtpTls::Plain, "corretora", SmtpOutcome::Sent, ""},
        {SmtpTls::StartTlsWhenOffered, "", SmtpOutcome::Sent, ""},
        {SmtpTls::StartTlsWhenOffered, "corretora", SmtpOutcome::Failed,
         "O servidor de email não oferece ligação segura (STARTTLS): o utilizador e a palavra-passe não foram "
         "enviados."},
        {SmtpTls::Required, "corretora", SmtpOutcome::Failed, "STARTTLS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.tls)) + " user " + c.user);
        SmtpServerBehaviour behaviour;
        if (*c.user) {
            behaviour.user = c.user;
            behaviour.password = Password;
        }
        LocalSmtpServer server(behaviour);
        auto settings = Settings(server.Port(), c.user);
        settings.tls = c.tls;
        const auto result = net::SendMail(settings, Simple());
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        EXPECT_EQ(server.Messages().size(), c.outcome == SmtpOutcome::Sent ? 1u : 0u);
        if (c.outcome == SmtpOutcome::Failed) {
            EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
            const auto commands = server.Commands();
            EXPECT_EQ(std::count(commands.begin(), commands.end(), "AUTH"), 0) << "no login in plain";
            EXPECT_EQ(result.error.find(Password), std::string::npos);
        }
    }
}

TEST(Smtp, UnsafeAddressesAndHostsAreRefusedBeforeConnecting)
{
    LocalSmtpServer server;
    const struct {
        const char* what;
        std::function<void(SmtpSettings&, MailMessage&)> change;
    } cases[] = {
        {"a recipient that ends a command", [](SmtpSettings&, MailMessage& m) { m.to[0].address = "a@b.pt>\r\nRSET"; }},
        {"a sender with a blank", [](SmtpSettings&, MailMessage& m) { m.from.address = "a b@c.pt"; }},
        {"an empty copy", [](SmtpSettings&, MailMessage& m) { m.cc = {{"", "Ninguém"}}; }},
        {"no recipient", [](SmtpSettings&, MailMessage& m) { m.to.clear(); }},
        {"a host with a path", [](SmtpSettings& s, MailMessage&) { s.host = "127.0.0.1/x"; }},
        {"a missing attachment", [](SmtpSettings&, MailMessage& m) { m.attachments = {"/nao/existe.pdf"}; }},
    };
    for (const auto& c : cases) {
        auto settings = Settings(server.Port());
        auto message = Simple();
        c.change(settings, message);
        const auto result = net::SendMail(settings, message);
        EXPECT_EQ(result.outcome, SmtpOutcome::Failed) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
    }
    EXPECT_TRUE(server.Commands().empty());

    // A line break in a name or the subject never starts a header of its own.
    auto message = Simple();
    message.to[0].name = "Gestor\r\nBcc: intruso@x.pt";
    message.subject = "Teste\r\nBcc: intruso@x.pt";
    ASSERT_EQ(net::SendMail(Settings(server.Port()), message).outcome, SmtpOutcome::Sent);
    const auto parsed = net::testing::ParseMime(server.Messages()[0].data);
    EXPECT_EQ(parsed.Header("Bcc"), "");
    EXPECT_EQ(server.Messages()[0].recipients, std::vector<std::string>{"gestor@corretora.pt"});
}

TEST(Smtp, HeaderTextsAndCharsets)
{
    const std::string longSubject = "Revalidação da Apólice nº AU-2024-0001873 de Conceição & Filhos, Lda. "
                                    "(Automóvel ligeiro de passageiros, matrícula 12-AB-34)";
    for (const std::string& text : {std::string("Simples"), std::string("Atenção"), longSubject,
                                    std::string("=?UTF-8?B?x?= à letra")}) {
        const std::string encoded = net::EncodeHeaderText(text);
        EXPECT_EQ(net::testing::DecodeHeader(encoded), text);
        for (std::size_t start = 0, end; start < encoded.size(); start = end + 2) {
            end = encoded.find("\r\n", start);
            if (end == std::string::npos) end = encoded.size();
            EXPECT_LE(end - start, 76u) << "a folded line of encoded words stays short";
        }
    }
    EXPECT_EQ(net::HtmlCharset("<meta charset=\"ISO-8859-1\">"), "ISO-8859-1");
    EXPECT_EQ(net::HtmlCharset("<p>Olá</p>"), "UTF-8");
    EXPECT_EQ(net::HtmlCharset("<p>Ol\xe1</p>"), "windows-1252");
    EXPECT_EQ(net::MaskSecret("x " + Password + " y " + Password, Password), "x **** y ****");
    EXPECT_EQ(net::MaskSecret("nada", ""), "nada");
}
