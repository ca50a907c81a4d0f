-- The commission agents: who is an agent, the types of their predefined configurations, and the
-- default commission base.
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbComissionistas')
CREATE TABLE tbComissionistas (
    contacto_id int NOT NULL PRIMARY KEY
)
GO
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbComissionistas_Comissoes_Tipos')
CREATE TABLE tbComissionistas_Comissoes_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
GO
ALTER TABLE tbComissionistas_Bases ADD predef int NULL
GO
