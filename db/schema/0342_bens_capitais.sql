-- The parts a link's insured capital is made of (the capital breakdown of a risk).
CREATE TABLE tbClientes_Rarireze_Bem_Links_Capitais (
    capital_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    apolice_link_id int NULL,
    descrit varchar(255) NULL,
    capital money NULL
)
GO
CREATE INDEX IX_tbClientes_Rarireze_Bem_Links_Capitais_link ON tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id)
GO
