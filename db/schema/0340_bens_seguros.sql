-- Insured objects of every kind. A link now carries the kind numbered as the window numbers it
-- (tipo_bem_id: 1 vehicle, 2 boat, 3 property, 4 person, 5 other object, 6 motorcycle, 7 variable-premium
-- workers' compensation), the term's inclusion date (data) and its exclusion (excluido, excluido_data).
-- The older bem_tipo_id, descricao, data_inicio and data_fim are no longer read or written.
ALTER TABLE tbClientes_Rarireze_Bem_Links ADD tipo_bem_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Links ADD excluido bit NULL
ALTER TABLE tbClientes_Rarireze_Bem_Links ADD excluido_data smalldatetime NULL
ALTER TABLE tbClientes_Rarireze_Bem_Links ADD data smalldatetime NULL
GO
-- The older numbering had 4 for motorcycles and 6 for persons.
UPDATE tbClientes_Rarireze_Bem_Links SET tipo_bem_id = CASE bem_tipo_id WHEN 4 THEN 6 WHEN 6 THEN 4 ELSE bem_tipo_id END,
    data = data_inicio
UPDATE tbClientes_Rarireze_Bem_Links SET descrit = descricao WHERE descrit IS NULL
GO
CREATE INDEX IX_tbClientes_Rarireze_Bem_Links_bem ON tbClientes_Rarireze_Bem_Links (tipo_bem_id, bem_id)
GO
-- The kind tables: the columns the panels show, the notes and the description.
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD chassi_no varchar(50) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD cilindrada varchar(20) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD combustivel_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD cor varchar(50) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD doc_dua_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD doc_insp_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD last_ipo datetime NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD last_ipo_num varchar(50) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD marca_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD mes_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD motor_no varchar(50) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD no_passageiros int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD peso_bruto float NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD potencia varchar(20) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD reboque varchar(50) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD subtipo_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD tipo_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD valor_novo money NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD valor_seguro money NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD obs text NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD descrit varchar(255) NULL
GO
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD ano varchar(10) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD area decimal(18,2) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD assoalhadas int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD cert_doc_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD codigo varchar(20) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD concelho varchar(100) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD distrito varchar(100) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD nome_reduzido varchar(100) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD pisos_abaixo_solo int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD pisos_acima_solo int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD tipo_cobertura_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD tipo_construcao_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD tipo_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD tipo_separacao_pisos_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD valor_recheio money NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD valor_seguro money NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD obs text NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD descrit varchar(255) NULL
GO
CREATE TABLE tbClientes_Rarireze_Bem_Moto (
    bem_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ano varchar(10) NULL,
    cilindrada varchar(20) NULL,
    combustivel_id int NULL,
    cor varchar(50) NULL,
    doc_reg_id int NULL,
    marca_id int NULL,
    matricula varchar(20) NULL,
    mes_id int NULL,
    modelo varchar(50) NULL,
    valor_novo money NULL,
    valor_seguro money NULL,
    obs text NULL,
    descrit varchar(255) NULL
)
GO
CREATE TABLE tbClientes_Rarireze_Bem_Barco (
    bem_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    boca float NULL,
    comprimento float NULL,
    construtor varchar(100) NULL,
    modelo varchar(50) NULL,
    navegador varchar(100) NULL,
    navegador_doc_id int NULL,
    no_casco varchar(50) NULL,
    nome varchar(100) NULL,
    pontal float NULL,
    registo_data datetime NULL,
    registo_doc_id int NULL,
    registo_no varchar(50) NULL,
    registo_porto varchar(100) NULL,
    tipo_id int NULL,
    utilizacao_id int NULL,
    valor_novo money NULL,
    valor_seguro money NULL,
    zona_naveg_id int NULL,
    obs text NULL,
    descrit varchar(255) NULL
)
GO
CREATE TABLE tbClientes_Rarireze_Bem_Pessoa (
    bem_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    bi varchar(20) NULL,
    codigo varchar(20) NULL,
    concelho varchar(100) NULL,
    data_empresa datetime NULL,
    data_nascimento datetime NULL,
    distrito varchar(100) NULL,
    doc_bi_id int NULL,
    doc_nif_id int NULL,
    email varchar(100) NULL,
    localidade varchar(100) NULL,
    morada varchar(255) NULL,
    nib varchar(30) NULL,
    nif varchar(20) NULL,
    nome varchar(150) NULL,
    profissao varchar(100) NULL,
    sexo_id int NULL,
    telefone varchar(30) NULL,
    valor_seguro money NULL,
    obs text NULL,
    descrit varchar(255) NULL
)
GO
CREATE TABLE tbClientes_Rarireze_Bem_Outro (
    bem_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    nome varchar(150) NULL,
    tipo_obj varchar(100) NULL,
    valor_seguro money NULL,
    obs text NULL,
    descrit varchar(255) NULL
)
GO
CREATE TABLE tbClientes_Rarireze_Bem_ATVar (
    bem_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    capital_efetivo money NULL,
    capital_previsional money NULL,
    fat float NULL,
    inem float NULL,
    selo float NULL,
    taxa_comercial float NULL,
    obs text NULL,
    descrit varchar(255) NULL
)
GO
-- The payroll sheets of a variable-premium object, one a month.
CREATE TABLE tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (
    folha_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    bem_id int NULL,
    doc_folha_ferias_id int NULL,
    ano int NULL,
    mes int NULL,
    data datetime NULL,
    massa_salarial money NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias_bem ON tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, ano, mes)
GO
