-- The amendment window's columns: cancellation date and users, notes, scanned document, verification
-- and the counters of the e-mailed reports; and the suggested subjects.
ALTER TABLE tbClientes_Rarireze_Actas ADD data_anulacao datetime NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD resolucao_user_id int NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD anulacao_user_id int NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD obs text NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD doc_id int NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD verified int NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD verified_by varchar(50) NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD verified_date datetime NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD email_intro int NULL
GO
ALTER TABLE tbClientes_Rarireze_Actas ADD email_closed int NULL
GO
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbClientes_Rarireze_Actas_Tipos')
CREATE TABLE tbClientes_Rarireze_Actas_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(255) NULL
)
GO
