#include "platform/db/Field.h"

#include "platform/core/Conversions.h"
#include "platform/core/Utf8.h"
#include "platform/db/CellView.h"
#include "platform/db/DbError.h"
#include "platform/db/RecordsetState.h"

namespace db {

core::Variant Field::Value() const
{
    const RecordsetState& s = *owner_;
    if (s.inPlace && s.pending) return ValueOf(s.reader->Read(index_), s.rows->fields[index_]);
    s.RequireOpen();
    if (s.editMode != adEditNone && s.changed[index_]) return s.edit[index_];
    if (s.editMode == adEditAdd) return core::Variant::Null();
    return s.CurrentValue(index_);
}

core::Variant Field::ValueOr(const core::Variant& fallback) const
{
    core::Variant v = Value();
    return v.IsNull() ? fallback : v;
}

core::Variant Field::OriginalValue() const
{
    const RecordsetState& s = *owner_;
    s.RequireOpen();
    if (s.editMode == adEditAdd) return core::Variant::Null();
    return s.CurrentValue(index_);
}

void Field::SetValue(const core::Variant& value)
{
    RecordsetState& s = *owner_;
    s.RequireOpen();
    if (!s.Updatable()) RaiseDb(adErrFeatureNotAvailable);
    if (!s.Writable(index_))
        throw DbError(adErrFeatureNotAvailable, "O campo '" + *name_ + "' não pode ser alterado.");
    if (s.editMode == adEditNone) {
        if (!s.HasCurrent()) RaiseDb(adErrNoCurrentRecord);
        s.editMode = adEditInProgress;
        s.edit.assign(s.rows->fields.size(), core::Variant());
        s.changed.assign(s.rows->fields.size(), 0);
    }
    // The value takes the field's type, as it will be read back.
    core::Variant v = value;
    try {
        if (!value.IsNull() && !value.IsEmpty()) {
            switch (Type()) {
            case adCurrency:
            case adNumeric: v = core::CCur(value); break;
            case adInteger:
            case adBigInt: v = core::Variant(core::CLng(value)); break;
            case adSmallInt: v = core::Variant(core::CInt(value)); break;
            case adUnsignedTinyInt: v = core::Variant(core::CByte(value)); break;
            case adBoolean: v = core::Variant(core::CBool(value)); break;
            case adDouble: v = core::Variant(core::CDbl(value)); break;
            case adSingle: v = core::Variant(core::CSng(value)); break;
            case adDBTimeStamp: v = core::Variant(core::CDate(value)); break;
            case adChar:
            case adVarChar:
            case adLongVarChar:
            case adWChar:
            case adVarWChar:
            case adLongVarWChar: v = core::Variant(core::CStr(value)); break;
            default: break;
            }
        } else if (value.IsEmpty()) {
            v = core::Variant::Null();
        }
    } catch (const core::RuntimeError&) {
        RaiseDb(adErrDataConversion);
    }
    s.edit[index_] = v;
    s.changed[index_] = 1;
}

DataTypeEnum Field::Type() const
{
    return DataTypeEnum(owner_->Meta(index_).adoType);
}

namespace {
SqlType TypeOf(const FieldMeta& f)
{
    if (f.type.base != SqlBase::Unknown) return f.type;
    SqlType t;
    switch (f.adoType) {
    case adInteger: t.base = SqlBase::Int; break;
    case adBigInt: t.base = SqlBase::BigInt; break;
    case adDouble: t.base = SqlBase::Float; break;
    case adDBTimeStamp: t.base = SqlBase::DateTime; break;
    default:
        t.base = SqlBase::VarChar;
        t.length = 8000;
    }
    return t;
}
} // namespace

long Field::DefinedSize() const { return AdoDefinedSize(TypeOf(owner_->Meta(index_))); }

long Field::ActualSize() const
{
    const core::Variant v = Value();
    if (v.IsNull()) return 0;
    if (v.IsString()) return core::utf8::Length(v.StringRef());
    return DefinedSize();
}

int Field::Precision() const { return AdoPrecision(TypeOf(owner_->Meta(index_))); }
int Field::NumericScale() const { return AdoScale(TypeOf(owner_->Meta(index_))); }

} // namespace db
