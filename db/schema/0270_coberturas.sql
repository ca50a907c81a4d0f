-- The coverage catalogue of each generic branch (tbRamos): groups (depende_id Null) and the
-- coverages under them. The system reads it and never writes it.
CREATE TABLE tbCoberturas (
    cobertura_id int NOT NULL PRIMARY KEY,
    depende_id int NULL,
    ramo_descrit_id int NULL,
    code varchar(20) NULL,
    descrit varchar(255) NULL,
    valor int NULL,
    texto int NULL,
    expand int NULL,
    obrigatoria int NULL,
    propriedade int NULL,
    taxa int NULL,
    franquia int NULL,
    copagamento int NULL,
    premio_fixo int NULL,
    CONSTRAINT CK_tbCoberturas_catalogo CHECK (cobertura_id < 10000000)
)
GO
CREATE INDEX IX_tbCoberturas_ramo ON tbCoberturas (ramo_descrit_id)
GO
-- A term's own coverages and groups. Their ids start at 10000000, so that an own id never equals a
-- catalogue id: both serve as a coverage's id in the chosen coverages.
CREATE TABLE tbClientes_Rarireze_Coberturas_UserSpecific (
    cobertura_user_id int IDENTITY(10000000,1) NOT NULL PRIMARY KEY,
    apolice_id int NULL,
    depende_id int NULL,
    code varchar(20) NULL,
    descrit varchar(255) NULL,
    valor int NULL,
    texto int NULL,
    taxa int NULL,
    franquia int NULL,
    copagamento int NULL,
    premio_fixo int NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Coberturas_UserSpecific_apolice ON tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id)
GO
-- The chosen coverages get their text, rate, excess, co-payment and fixed premium, and notes of up to
-- 511 characters: the table is made again with its rows kept.
CREATE TABLE tbClientes_Rarireze_Coberturas_Antes (
    apolice_cobertura_id int NOT NULL,
    apolice_id int NULL,
    cobertura_id int NULL,
    valor money NULL,
    obs varchar(255) NULL
)
GO
INSERT INTO tbClientes_Rarireze_Coberturas_Antes (apolice_cobertura_id, apolice_id, cobertura_id, valor, obs)
    SELECT apolice_cobertura_id, apolice_id, cobertura_id, valor, obs FROM tbClientes_Rarireze_Coberturas
GO
DROP TABLE tbClientes_Rarireze_Coberturas
GO
CREATE TABLE tbClientes_Rarireze_Coberturas (
    apolice_cobertura_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    apolice_id int NULL,
    cobertura_id int NULL,
    valor money NULL,
    texto varchar(255) NULL,
    taxa decimal(18,8) NULL,
    franquia decimal(18,8) NULL,
    copagamento money NULL,
    premio_fixo money NULL,
    obs varchar(511) NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Coberturas_apolice ON tbClientes_Rarireze_Coberturas (apolice_id)
GO
SET IDENTITY_INSERT tbClientes_Rarireze_Coberturas ON
GO
INSERT INTO tbClientes_Rarireze_Coberturas (apolice_cobertura_id, apolice_id, cobertura_id, valor, obs)
    SELECT apolice_cobertura_id, apolice_id, cobertura_id, valor, obs FROM tbClientes_Rarireze_Coberturas_Antes
GO
SET IDENTITY_INSERT tbClientes_Rarireze_Coberturas OFF
GO
DROP TABLE tbClientes_Rarireze_Coberturas_Antes
GO
