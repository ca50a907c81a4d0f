-- Document templates and what their company block reads: the warehouses (a user's warehouse names
-- the company of the accounting product's documents) and the predefined company. Each step does
-- nothing where it was already done, so the file may run after the amendment printout made the
-- templates table; the company's own columns and the views vwEmpresas_Completo and vwContactos come
-- with that printout's file.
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
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbArmazens')
CREATE TABLE tbArmazens (
    armazem_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    empresa_id int NULL,
    predef int NULL,
    descrit varchar(100) NULL
)
GO
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbUsers') AND name = 'armazem_id')
ALTER TABLE tbUsers ADD armazem_id int NULL
GO
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbEmpresas') AND name = 'predef')
ALTER TABLE tbEmpresas ADD predef int NULL
GO
