-- Users, groups and rights. Written by the suite's security administration and by the windows that
-- own the records; the components only read them. A rights entry is a code ("$0007") followed by
-- one right digit (named rights) or four (open, change, remove, change rights): 0 nothing said,
-- 1 granted, 2 refused. Entries are run together in one column and matched with LIKE.
CREATE TABLE tbUsers (
    user_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NOT NULL,
    code varchar(10) NULL
)
GO
CREATE INDEX IX_tbUsers_descrit ON tbUsers (descrit)
GO
CREATE TABLE tbGroups (
    group_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL,
    code varchar(10) NULL
)
GO
CREATE TABLE tbGroups_Users_Links (
    link_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id int NOT NULL,
    group_id int NOT NULL,
    predef bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_tbGroups_Users_Links_user ON tbGroups_Users_Links (user_id)
GO
-- Named rights ("#0006"): users_groups holds the entries of the users and groups that hold it.
CREATE TABLE tbSecurityPolicies (
    policy_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    descrit varchar(255) NULL,
    users_groups varchar(4000) NULL
)
GO
-- Contact types and the table that holds contacts of each.
CREATE TABLE tbContactos_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NOT NULL,
    related varchar(100) NULL
)
GO
-- Rights of the records of tbClientes, and who may create them with which starting rights.
CREATE TABLE tbClientes_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbClientes_Permitions_key ON tbClientes_Permitions (contacto_id)
GO
CREATE TABLE tbClientes_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbClientes_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbColaboradores, and who may create them with which starting rights.
CREATE TABLE tbColaboradores_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbColaboradores_Permitions_key ON tbColaboradores_Permitions (contacto_id)
GO
CREATE TABLE tbColaboradores_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbColaboradores_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbOutros_Contactos, and who may create them with which starting rights.
CREATE TABLE tbOutros_Contactos_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbOutros_Contactos_Permitions_key ON tbOutros_Contactos_Permitions (contacto_id)
GO
CREATE TABLE tbOutros_Contactos_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbOutros_Contactos_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbOutsourcing, and who may create them with which starting rights.
CREATE TABLE tbOutsourcing_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbOutsourcing_Permitions_key ON tbOutsourcing_Permitions (contacto_id)
GO
CREATE TABLE tbOutsourcing_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbOutsourcing_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbSeguradoras, and who may create them with which starting rights.
CREATE TABLE tbSeguradoras_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbSeguradoras_Permitions_key ON tbSeguradoras_Permitions (contacto_id)
GO
CREATE TABLE tbSeguradoras_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbSeguradoras_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbClientes_Rarireze, and who may create them with which starting rights.
CREATE TABLE tbClientes_Rarireze_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    apolice_main_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Permitions_key ON tbClientes_Rarireze_Permitions (apolice_main_id)
GO
CREATE TABLE tbClientes_Rarireze_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbClientes_Rarireze_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbClientes_Sinistros, and who may create them with which starting rights.
CREATE TABLE tbClientes_Sinistros_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    sinistro_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbClientes_Sinistros_Permitions_key ON tbClientes_Sinistros_Permitions (sinistro_id)
GO
CREATE TABLE tbClientes_Sinistros_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbClientes_Sinistros_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbSeguradoras_P_Contas, and who may create them with which starting rights.
CREATE TABLE tbSeguradoras_P_Contas_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PContas_ID int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbSeguradoras_P_Contas_Permitions_key ON tbSeguradoras_P_Contas_Permitions (PContas_ID)
GO
CREATE TABLE tbSeguradoras_P_Contas_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbSeguradoras_P_Contas_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbPacientes, and who may create them with which starting rights.
CREATE TABLE tbPacientes_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbPacientes_Permitions_key ON tbPacientes_Permitions (contacto_id)
GO
CREATE TABLE tbPacientes_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbPacientes_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbFornecedores, and who may create them with which starting rights.
CREATE TABLE tbFornecedores_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbFornecedores_Permitions_key ON tbFornecedores_Permitions (contacto_id)
GO
CREATE TABLE tbFornecedores_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbFornecedores_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbEntidades_Custos, and who may create them with which starting rights.
CREATE TABLE tbEntidades_Custos_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbEntidades_Custos_Permitions_key ON tbEntidades_Custos_Permitions (contacto_id)
GO
CREATE TABLE tbEntidades_Custos_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbEntidades_Custos_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbClientes_Advogados, and who may create them with which starting rights.
CREATE TABLE tbClientes_Advogados_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbClientes_Advogados_Permitions_key ON tbClientes_Advogados_Permitions (contacto_id)
GO
CREATE TABLE tbClientes_Advogados_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbClientes_Advogados_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
GO
-- Rights of the records of tbAssociados, and who may create them with which starting rights.
CREATE TABLE tbAssociados_Permitions (
    permition_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    contacto_id int NOT NULL,
    user_code varchar(4000) NULL,
    group_code varchar(4000) NULL
)
GO
CREATE INDEX IX_tbAssociados_Permitions_key ON tbAssociados_Permitions (contacto_id)
GO
CREATE TABLE tbAssociados_Permitions_Criar_Groups (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL,
    group_code varchar(4000) NULL,
    user_code varchar(4000) NULL
)
GO
CREATE TABLE tbAssociados_Permitions_Criar_Users (
    criar_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    code varchar(10) NOT NULL
)
