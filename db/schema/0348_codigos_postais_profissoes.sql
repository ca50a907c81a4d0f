-- The postal-code table gives the municipality and district of each code, for the address lookups
-- of the insured objects; the professions offered to the person panel; a property's year of
-- construction is a whole number, as its field is.
ALTER TABLE tbContactos_Moradas_Cpostais ADD concelho varchar(100) NULL
ALTER TABLE tbContactos_Moradas_Cpostais ADD distrito varchar(100) NULL
GO
CREATE TABLE tbProfissoes (
    profissao_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
GO
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ALTER COLUMN ano int NULL
GO
