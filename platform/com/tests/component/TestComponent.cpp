// A small component for the tests of the class registry: loaded with dlopen by ProgID.
#include "platform/com/Com.h"
#include "platform/core/Errors.h"

namespace {

class Calculadora : public com::Class<Calculadora>
{
public:
    const char* ClassName() const override { return "Calculadora"; }
    static const com::DispatchTable<Calculadora>& Members()
    {
        static const com::DispatchTable<Calculadora> table{
            com::Method("Dobrar", &Calculadora::Dobrar),
            com::Method("Somar", &Calculadora::Somar),
            com::Method("CriarOutro", &Calculadora::CriarOutro),
            com::Method("Falhar", &Calculadora::Falhar),
            com::Property("Nome", &Calculadora::Nome, &Calculadora::SetNome),
        };
        return table;
    }

    // By reference: the caller's variable doubles.
    void Dobrar(core::Variant& valor) { valor = valor * core::Variant(2); }
    core::Variant Somar(const core::Variant& a, com::Optional b) { return a + b.ValueOr(1); }
    // Created from inside the component: must see the host's classes.
    core::ObjectPtr CriarOutro(const core::Variant& progId) { return com::CreateObject(progId.StringRef()); }
    void Falhar() { core::Raise(core::errInvalidProcedureCall, "Falha pedida"); }
    core::Variant Nome() const { return nome_; }
    void SetNome(const core::Variant& v) { nome_ = v; }

private:
    core::Variant nome_ = "sem nome";
};

class Segunda : public com::Class<Segunda>
{
public:
    static const com::DispatchTable<Segunda>& Members()
    {
        static const com::DispatchTable<Segunda> table{com::Property("Numero", &Segunda::Numero)};
        return table;
    }
    long Numero() const { return 2; }
};

} // namespace

LUMENO_COMPONENT(registrar)
{
    registrar.Register({"LumenoTest.Calculadora", "{6F1C2A3B-0D4E-4F50-8A61-7B8C9D0E1F20}",
                        [] { return std::make_shared<Calculadora>(); }});
    registrar.Register(
        {"LumenoTest.Segunda", "{6F1C2A3B-0D4E-4F50-8A61-7B8C9D0E1F21}", [] { return std::make_shared<Segunda>(); }});
}
