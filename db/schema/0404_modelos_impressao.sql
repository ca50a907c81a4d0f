-- Document templates, the company block of a printout (the company's own data in one row), the contacts
-- a user block reads, an address marked as a contact's default, and who created a contact.
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbTemplates')
CREATE TABLE tbTemplates (
    template_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    filename varchar(255) NULL,
    code text NULL,
    predef int NULL,
    group_code varchar(255) NULL,
    user_code varchar(255) NULL
)
GO
ALTER TABLE tbEmpresas ADD tipo_sociedade varchar(100) NULL
GO
ALTER TABLE tbEmpresas ADD capital money NULL
GO
ALTER TABLE tbEmpresas ADD certificado varchar(50) NULL
GO
ALTER TABLE tbEmpresas ADD nib varchar(50) NULL
GO
ALTER TABLE tbEmpresas ADD fax varchar(30) NULL
GO
ALTER TABLE tbEmpresas ADD pais varchar(50) NULL
GO
ALTER TABLE tbContactos_Moradas ADD morada_default int NULL
GO
ALTER TABLE tbContactos ADD created_by varchar(50) NULL
GO
CREATE VIEW vwContactos AS
SELECT contacto_id, nome_union, email, telefone FROM tbContactos
GO
-- One row per company: its contact's name, taxpayer number, telephone and e-mail, and its first address
-- (the postal code and locality of the postal-code row the address points to, else its own).
CREATE VIEW vwEmpresas_Completo AS
SELECT E.empresa_id, C.nif AS no_contribuinte, C.nome_union,
    (SELECT TOP 1 M.morada FROM tbContactos_Moradas M WHERE M.contacto_id = E.contacto_id ORDER BY M.morada_id) AS morada,
    (SELECT TOP 1 CASE WHEN M.cpostal_id IS NULL THEN M.cpostal ELSE P.codigo END FROM tbContactos_Moradas M
        LEFT JOIN tbContactos_Moradas_Cpostais P ON M.cpostal_id = P.cpostal_id
        WHERE M.contacto_id = E.contacto_id ORDER BY M.morada_id) AS cod_postal,
    (SELECT TOP 1 CASE WHEN M.cpostal_id IS NULL THEN M.localidade_descrit ELSE P.localidade END FROM tbContactos_Moradas M
        LEFT JOIN tbContactos_Moradas_Cpostais P ON M.cpostal_id = P.cpostal_id
        WHERE M.contacto_id = E.contacto_id ORDER BY M.morada_id) AS localidade,
    E.pais, C.telefone, C.email, E.fax, E.tipo_sociedade, E.capital, E.nib, E.certificado
    FROM tbEmpresas E LEFT JOIN tbContactos C ON E.contacto_id = C.contacto_id
GO
