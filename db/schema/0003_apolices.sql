-- Policy terms and the tables the host classes and the shared policy operations read.
-- tbClientes_Rarireze: one row per annual term; a contract is every row sharing apolice_main_id.
CREATE TABLE tbClientes_Rarireze (
    apolice_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    apolice_main_id int NULL,
    apolice_master_id int NULL,
    contacto_id int NULL,
    seguradora_id int NULL,
    ramo_id int NULL,
    produto_id int NULL,
    apolice_no varchar(50) NULL,
    apolice_no_converted varchar(50) NULL,
    proposta_no varchar(50) NULL,
    aux_id varchar(50) NULL,
    tipo_id int NULL,
    nvigor bit NULL DEFAULT (0),
    data_inicio datetime NULL,
    data_termo datetime NULL,
    duracao_id int NULL,
    forma_pagamento_id int NULL,
    local_pagamento_id int NULL,
    modo_pag_id int NULL,
    premio_simples money NULL,
    premio money NULL,
    premio_total money NULL,
    comercial_id int NULL,
    executivo_id int NULL,
    origem_id int NULL,
    balcao_id int NULL,
    tomador_id int NULL,
    credor_id int NULL,
    envio_contacto_id int NULL,
    envio_morada_id int NULL,
    nib_iban varchar(50) NULL,
    data_contrato datetime NULL,
    data_envio_cliente datetime NULL,
    data_envio_segur datetime NULL,
    data_reprovacao datetime NULL,
    motivo_reprovacao varchar(255) NULL,
    anulacao_data datetime NULL,
    anulacao_motivo varchar(255) NULL,
    anulacao_by varchar(50) NULL,
    anulacao_date datetime NULL,
    anulacao_no varchar(50) NULL,
    updates_not_allowed bit NULL DEFAULT (0),
    apolice_verified bit NULL DEFAULT (0),
    apolice_verified_by varchar(50) NULL,
    apolice_verified_date datetime NULL,
    transferencia bit NULL DEFAULT (0),
    transferencia_data_inicio datetime NULL,
    transferencia_data_fim datetime NULL,
    cond_doc_id int NULL,
    pro_doc_id int NULL,
    gerais_doc_id int NULL,
    declara_doc_id int NULL,
    created_date datetime NULL DEFAULT (getdate()),
    created_by varchar(50) NULL,
    modified_date datetime NULL,
    modified_by varchar(50) NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_main ON tbClientes_Rarireze (apolice_main_id, seguradora_id)
GO
CREATE INDEX IX_tbClientes_Rarireze_master ON tbClientes_Rarireze (apolice_master_id)
GO
CREATE INDEX IX_tbClientes_Rarireze_contacto ON tbClientes_Rarireze (contacto_id)
GO
-- Payment forms: fraccionamento is the number of instalments a year, mes_interval the months
-- between two of them.
CREATE TABLE tbClientes_Rarireze_Formas_Pagamento (
    Forma_Pagamento_ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL,
    fraccionamento int NULL,
    mes_interval int NULL
)
GO
CREATE TABLE tbModos_Pagamento (
    modo_pag_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
GO
-- Receipts of a term: tipo_id 1 normal premium, 2 advance premium, 3 refund; tipo_premio_id
-- greater than 1 marks an additional premium. No contacto_id here: the payment lookup reads the
-- client of the term through an unqualified contacto_id.
CREATE TABLE tbClientes_Rarireze_Recibos (
    recibo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    apolice_id int NULL,
    recibo_no varchar(50) NULL,
    tipo_id int NULL,
    tipo_premio_id int NULL,
    premio_simples money NULL,
    premio_comercial money NULL,
    premio_total money NULL,
    data_inicio datetime NULL,
    data_fim datetime NULL,
    data_emissao datetime NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Recibos_apolice ON tbClientes_Rarireze_Recibos (apolice_id, tipo_id)
GO
-- Instalments (payments or planned payments) of a receipt; no contacto_id either, as above.
CREATE TABLE tbClientes_Rarireze_Recibos_Pagamentos (
    p_pagamento_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    recibo_id int NULL,
    valor money NULL,
    pago money NULL,
    data datetime NULL,
    modo_pag_id int NULL,
    doc_no varchar(50) NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Recibos_Pagamentos_recibo ON tbClientes_Rarireze_Recibos_Pagamentos (recibo_id)
