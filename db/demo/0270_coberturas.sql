-- Coverage catalogues of two generic branches, and the coverages of the newest term of the motor
-- policy AU-2024-0001873: saved choices with a value, a text and no value, the term's own group and
-- coverages (one without a code, one as a renewal re-creates it: no code and no detail flags), and a
-- catalogue coverage whose group belongs to another branch.
INSERT INTO tbCoberturas (cobertura_id, depende_id, ramo_descrit_id, code, descrit, valor, texto, expand, obrigatoria, propriedade, taxa, franquia, copagamento, premio_fixo)
SELECT 100, NULL, ramo_descrit_id, 'RC', 'Responsabilidade Civil', 0, 0, 1, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 101, 100, ramo_descrit_id, 'RC01', 'Responsabilidade Civil Obrigatória', 1, 0, 0, 1, 0, 0, 0, 0, 1 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 110, NULL, ramo_descrit_id, 'DP', 'Danos Próprios', 0, 0, 1, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 111, 110, ramo_descrit_id, 'QIV', 'Quebra Isolada de Vidros', 0, 0, 0, 0, 0, 0, 1, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 112, 110, ramo_descrit_id, 'CCC', 'Choque, Colisão e Capotamento', 1, 0, 0, 0, 0, 1, 1, 1, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 113, 110, ramo_descrit_id, 'FRR', 'Furto ou Roubo', 1, 0, 0, 0, 0, 0, 1, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 120, NULL, ramo_descrit_id, 'AV', 'Assistência em Viagem', 0, 0, 1, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 121, 120, ramo_descrit_id, 'AV01', 'Âmbito territorial', 0, 1, 0, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 122, 120, ramo_descrit_id, 'AV02', 'Reboque do veículo', 0, 0, 0, 1, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
UNION SELECT 130, 290, ramo_descrit_id, 'PJ', 'Protecção Jurídica', 1, 0, 0, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Automóvel'
GO
INSERT INTO tbCoberturas (cobertura_id, depende_id, ramo_descrit_id, code, descrit, valor, texto, expand, obrigatoria, propriedade, taxa, franquia, copagamento, premio_fixo)
SELECT 200, NULL, ramo_descrit_id, 'BEN', 'Bens Seguros', 0, 0, 1, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 201, 200, ramo_descrit_id, 'EDF', 'Edifício', 1, 0, 1, 0, 1, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 202, 201, ramo_descrit_id, 'INC', 'Incêndio, Raio e Explosão', 1, 0, 0, 0, 1, 1, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 203, 201, ramo_descrit_id, 'DAG', 'Danos por Água', 1, 0, 0, 0, 1, 0, 1, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 204, 200, ramo_descrit_id, 'REC', 'Recheio', 1, 0, 0, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 210, NULL, ramo_descrit_id, 'LOC', 'Local de Risco', 0, 0, 1, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 211, 210, ramo_descrit_id, 'MOR', 'Morada do risco', 0, 1, 0, 1, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
UNION SELECT 290, NULL, ramo_descrit_id, 'RCF', 'Responsabilidade Civil Familiar', 0, 0, 1, 0, 0, 0, 0, 0, 0 FROM tbRamos WHERE descrit = 'Multirriscos Habitação'
GO
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo)
SELECT TOP 1 apolice_id, NULL, 'EXT', 'Coberturas Acordadas', 0, 0, 0, 0, 0, 0
FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY data_inicio DESC
GO
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo)
SELECT apolice_id, cobertura_user_id, 'EXT1', 'Equipamento de som e imagem', 1, 0, 0, 1, 0, 0
FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
GO
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo)
SELECT apolice_id, 110, NULL, 'Objectos pessoais no veículo', 1, 0, 0, 0, 0, 0
FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
GO
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, descrit, valor, texto)
SELECT apolice_id, 120, 'Veículo de substituição', 0, 0
FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
GO
INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto, taxa, franquia, copagamento, premio_fixo, obs)
SELECT apolice_id, 101, 6450000, NULL, 0, 0, 0, 180.50, NULL FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
UNION SELECT apolice_id, 112, 18500, NULL, 0.012, 0.02, 250, 0, 'Valor venal do veículo' FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
UNION SELECT apolice_id, 121, NULL, 'Portugal e Espanha', 0, 0, 0, 0, NULL FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
UNION SELECT apolice_id, 111, NULL, NULL, 0, 0.1, 0, 0, NULL FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT'
UNION SELECT apolice_id, cobertura_user_id, NULL, NULL, 0, 0.05, 0, 0, NULL FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT1'
GO
