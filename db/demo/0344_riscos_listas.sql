-- Demo data: the panels' lookup lists, and lookup values on the demo objects. The Toyota Corolla's
-- type has no subtypes; the generator of AF-2023-0000915 is excluded without an exclusion date.
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Renault')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Peugeot')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Ford')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Toyota')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Mercedes-Benz')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Fiat')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Volkswagen')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Citroën')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Opel')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Seat')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Dacia')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('Nissan')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Combustivel (descrit) VALUES ('Gasolina')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Combustivel (descrit) VALUES ('Gasóleo')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Combustivel (descrit) VALUES ('GPL')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Combustivel (descrit) VALUES ('Híbrido')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Combustivel (descrit) VALUES ('Eléctrico')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Ligeiro de passageiros')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Ligeiro de mercadorias')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Pesado de mercadorias')
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Veículo especial')
GO
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit)
SELECT tipo_id, 'Utilitário' FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Ligeiro de passageiros'
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit)
SELECT tipo_id, 'Familiar' FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Ligeiro de passageiros'
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit)
SELECT tipo_id, 'Monovolume' FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Ligeiro de passageiros'
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit)
SELECT tipo_id, 'Furgão' FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Ligeiro de mercadorias'
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit)
SELECT tipo_id, 'Caixa aberta' FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Ligeiro de mercadorias'
INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit)
SELECT tipo_id, 'Tractor' FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Pesado de mercadorias'
GO
INSERT INTO tbClientes_Rarireze_Bem_Barco_Utilizacao (descrit) VALUES ('Recreio')
INSERT INTO tbClientes_Rarireze_Bem_Barco_Utilizacao (descrit) VALUES ('Pesca')
INSERT INTO tbClientes_Rarireze_Bem_Barco_Utilizacao (descrit) VALUES ('Marítimo-turística')
INSERT INTO tbClientes_Rarireze_Bem_Barco_ZonaNaveg (descrit) VALUES ('Navegação em águas abrigadas')
INSERT INTO tbClientes_Rarireze_Bem_Barco_ZonaNaveg (descrit) VALUES ('Navegação costeira')
INSERT INTO tbClientes_Rarireze_Bem_Barco_ZonaNaveg (descrit) VALUES ('Navegação ao largo')
INSERT INTO tbClientes_Rarireze_Bem_Barco_Tipos (descrit) VALUES ('Motor')
INSERT INTO tbClientes_Rarireze_Bem_Barco_Tipos (descrit) VALUES ('Vela')
INSERT INTO tbClientes_Rarireze_Bem_Barco_Tipos (descrit) VALUES ('Remos')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Tipos (descrit) VALUES ('Moradia')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Tipos (descrit) VALUES ('Apartamento')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Tipos (descrit) VALUES ('Armazém')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Tipos (descrit) VALUES ('Loja')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Construcao (descrit) VALUES ('Betão armado')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Construcao (descrit) VALUES ('Alvenaria')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Construcao (descrit) VALUES ('Estrutura metálica')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Separacao_Pisos (descrit) VALUES ('Laje de betão')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Separacao_Pisos (descrit) VALUES ('Madeira')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Cobertura (descrit) VALUES ('Telha')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Cobertura (descrit) VALUES ('Chapa metálica')
INSERT INTO tbClientes_Rarireze_Bem_Imovel_Cobertura (descrit) VALUES ('Terraço')
INSERT INTO tbClientes_Rarireze_Bem_Outro_Tipos (descrit) VALUES ('Equipamento')
INSERT INTO tbClientes_Rarireze_Bem_Outro_Tipos (descrit) VALUES ('Jóia')
INSERT INTO tbClientes_Rarireze_Bem_Outro_Tipos (descrit) VALUES ('Obra de arte')
INSERT INTO tbClientes_Rarireze_Bem_Moto_Marcas (descrit) VALUES ('Honda')
INSERT INTO tbClientes_Rarireze_Bem_Moto_Marcas (descrit) VALUES ('Yamaha')
INSERT INTO tbClientes_Rarireze_Bem_Moto_Marcas (descrit) VALUES ('Suzuki')
INSERT INTO tbClientes_Rarireze_Bem_Moto_Marcas (descrit) VALUES ('Kawasaki')
INSERT INTO tbClientes_Rarireze_Bem_Moto_Combustivel (descrit) VALUES ('Gasolina')
INSERT INTO tbClientes_Rarireze_Bem_Moto_Combustivel (descrit) VALUES ('Eléctrico')
GO
UPDATE tbClientes_Rarireze_Bem_Automovel SET
    tipo_id = (SELECT tipo_id FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Ligeiro de mercadorias'),
    subtipo_id = (SELECT subtipo_id FROM tbClientes_Rarireze_Bem_Automovel_Subtipos WHERE descrit = 'Furgão'),
    marca_id = (SELECT marca_id FROM tbClientes_Rarireze_Bem_Automovel_Marcas WHERE descrit = 'Ford'),
    combustivel_id = (SELECT combustivel_id FROM tbClientes_Rarireze_Bem_Automovel_Combustivel WHERE descrit = 'Gasóleo'),
    mes_id = 3
    WHERE matricula = '31-TR-77'
UPDATE tbClientes_Rarireze_Bem_Automovel SET
    tipo_id = (SELECT tipo_id FROM tbClientes_Rarireze_Bem_Automovel_Tipos WHERE descrit = 'Veículo especial'),
    marca_id = (SELECT marca_id FROM tbClientes_Rarireze_Bem_Automovel_Marcas WHERE descrit = 'Toyota'),
    combustivel_id = (SELECT combustivel_id FROM tbClientes_Rarireze_Bem_Automovel_Combustivel WHERE descrit = 'Híbrido')
    WHERE matricula = 'CC-22-DD'
UPDATE tbClientes_Rarireze_Bem_Moto SET
    marca_id = (SELECT marca_id FROM tbClientes_Rarireze_Bem_Moto_Marcas WHERE descrit = 'Honda'),
    combustivel_id = (SELECT combustivel_id FROM tbClientes_Rarireze_Bem_Moto_Combustivel WHERE descrit = 'Gasolina'),
    mes_id = 5
    WHERE matricula = '88-ZP-05'
UPDATE tbClientes_Rarireze_Bem_Barco SET
    tipo_id = (SELECT tipo_id FROM tbClientes_Rarireze_Bem_Barco_Tipos WHERE descrit = 'Motor'),
    utilizacao_id = (SELECT utilizacao_id FROM tbClientes_Rarireze_Bem_Barco_Utilizacao WHERE descrit = 'Recreio'),
    zona_naveg_id = (SELECT zona_naveg_id FROM tbClientes_Rarireze_Bem_Barco_ZonaNaveg WHERE descrit = 'Navegação costeira')
    WHERE registo_no = 'LX-1234-AL'
UPDATE tbClientes_Rarireze_Bem_Imovel SET
    tipo_id = (SELECT tipo_id FROM tbClientes_Rarireze_Bem_Imovel_Tipos WHERE descrit = 'Armazém'),
    tipo_construcao_id = (SELECT tipo_construcao_id FROM tbClientes_Rarireze_Bem_Imovel_Construcao WHERE descrit = 'Estrutura metálica'),
    tipo_separacao_pisos_id = (SELECT tipo_separacao_pisos_id FROM tbClientes_Rarireze_Bem_Imovel_Separacao_Pisos WHERE descrit = 'Laje de betão'),
    tipo_cobertura_id = (SELECT tipo_cobertura_id FROM tbClientes_Rarireze_Bem_Imovel_Cobertura WHERE descrit = 'Chapa metálica'),
    obs = 'Vistoria de segurança contra incêndios feita em Março de 2025.'
    WHERE codigo = '4470-122'
UPDATE tbClientes_Rarireze_Bem_Pessoa SET sexo_id = 1 WHERE nif = '201234560'
GO
UPDATE tbClientes_Rarireze_Bem_Links SET excluido = 1, excluido_data = NULL
    WHERE tipo_bem_id = 5 AND bem_id IN (SELECT bem_id FROM tbClientes_Rarireze_Bem_Outro WHERE nome = 'Gerador')
GO
